// SPDX-License-Identifier: GPL-3.0-or-later
// The settings screen: its pictures and labels, the option toggles, the Close button, the
// high-score table and the more-games link.
#include "screen/settings_window.h"

#include <algorithm>
#include <string>

#include "media/assets.h"
#include "media/pictures.h"
#include "platform/application.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/utf8.h"
#include "screen/links.h"
#include "screen/program.h"

using platform::Application;
using platform::Rgb;
using platform::TAlignment;
using platform::TFont;

TForm2* Form2 = nullptr;

namespace {

constexpr platform::Color kBlack = Rgb(0x000000);
constexpr platform::Color kLinkHover = Rgb(0xFF0000);
constexpr platform::Color kTableText = Rgb(0xD20000);
// The clear view's red of the names, the scores and the link under the pointer: dark enough
// for more than 8 : 1 on the score card and the plaque, where the bright red reads at 3 : 1.
constexpr platform::Color kClearRed = Rgb(0x500000);
constexpr int kLabelFont = 13;
// TRANSLATORS: the link on the settings screen to a page of more games; 13-pixel bold, on a
// plaque about 100 pixels wide.
constexpr const char* kLinkCaption = N_("More Games");

// The Close button at rest, in the window's client area.
constexpr int kCloseX = 356, kCloseY = 482;

}  // namespace

TForm2::TForm2() : TForm(_("Settings")) {
  LoadComponents();
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnClose = [this] { FormClose(); };
  OnKeyDown = [this](int& key, platform::ShiftState shift) { FormKeyDown(key, shift); };
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::LoadComponents() {
  BorderNone = true;
  // A dialog of the main window: a browser opened from here comes up above it.
  PopupParent = Application.MainForm();
  Color = Rgb(0x7D0000);
  ClientWidth = 800;
  ClientHeight = 600;

  struct Stored {
    platform::TImage& image;
    const char* file;
    bool transparent;
    int left, top;
  };
  const Stored pictures[] = {
      {Image1, "settings.bmp", false, 0, 0},
      {Image2, "close.bmp", true, kCloseX, kCloseY},
      {Image3, "mark.bmp", false, 32, 104},
  };
  for (const Stored& p : pictures)
    media::LoadPicture(p.image, p.file, p.transparent, p.left, p.top);
  Image3.Hide();
  closeButton.TakeRest();
  // The same clip as the main window's buttons.
  click.LoadData(media::Asset("click.wav"));

  platform::TImage* const toggles[] = {&Image4, &Image5, &Image6, &Image10};
  for (int i = 0; i < 4; ++i) toggles[i]->SetBounds(82, 165 + 60 * i, 15, 16);
  // The captions are painted on the background from x 120, centred on the sockets' rows;
  // their areas reach from the socket's rim to past the longest caption, and show nothing.
  platform::TImage* const captions[] = {&Image7, &Image8, &Image9, &Image11};
  for (int i = 0; i < 4; ++i) captions[i]->SetBounds(105, 161 + 60 * i, 145, 24);

  const TFont table{kLabelFont, true, false, kTableText};
  const TFont rank{kLabelFont, true, false, kBlack};
  platform::TLabel* const ranks[] = {&Label2, &Label3, &Label4, &Label7, &Label8};
  platform::TLabel* const names[] = {&Label11, &Label12, &Label13, &Label14, &Label15};
  platform::TLabel* const scores[] = {&Label16, &Label17, &Label18, &Label19, &Label20};
  for (int i = 0; i < 5; ++i) {
    const int y = 144 + 40 * i;
    ranks[i]->SetBounds(464, y, 13, 16);
    ranks[i]->SetFont(rank);
    ranks[i]->SetCaption(std::to_string(i + 1) + ".");
    names[i]->SetBounds(520, y, 113, 16);
    names[i]->SetFont(table);
    names[i]->SetCaption("-");
    scores[i]->SetBounds(640, y, 105, 16);
    scores[i]->SetFont(table);
    scores[i]->Alignment = TAlignment::Right;
    scores[i]->SetCaption("0");
  }

  // The link grows to its text, so that a face wider than the one it was laid out for
  // does not cut off its last letter.
  const TFont link{kLabelFont, true, true, kBlack};
  Label9.SetBounds(648, 408, std::max(89, platform::TextWidth(_(kLinkCaption), link)), 16);
  Label9.SetFont(link);
  Label9.SetCaption(_(kLinkCaption));
  Label9.Cursor = platform::CursorShape::HandPoint;

  Image4.OnClick = [this] { Image4Click(); };
  Image5.OnClick = [this] { Image5Click(); };
  Image6.OnClick = [this] { Image6Click(); };
  Image7.OnClick = [this] { Image4Click(); };
  Image8.OnClick = [this] { Image5Click(); };
  Image9.OnClick = [this] { Image6Click(); };
  Image10.OnClick = [this] { Image10Click(); };
  Image11.OnClick = [this] { Image10Click(); };
  Image2.OnMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
    Image2MouseDown(b, s, x, y);
  };
  Image2.OnMouseUp = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
    Image2MouseUp(b, s, x, y);
  };
  Label9.OnClick = [this] { Label9Click(); };
  Label9.OnMouseEnter = [this] { Label9MouseEnter(); };
  Label9.OnMouseLeave = [this] { Label9MouseLeave(); };
}

void TForm2::FormCreate() {
  ClosePressed = false;
  LoadHighScores();
}

void TForm2::TakePlayAreaPlace() {
  // Over the play area exactly, from where the main window really stands on the screen.
  const platform::TForm* main = PopupParent;
  Left = (main ? main->Left : 0) + program.OriginX;
  Top = (main ? main->Top : 0) + program.OriginY;
  ClientWidth = program.Scale.Size(kPlayWidth);
  ClientHeight = program.Scale.Size(kPlayHeight);
  SetStage({0, 0, kPlayWidth, kPlayHeight}, program.Scale);
}

void TForm2::FollowPlayArea() {
  TakePlayAreaPlace();
  Place();
}

void TForm2::FormShow() {
  TakePlayAreaPlace();
  ShowMark(Image4, program.options.SoundOn);
  ShowMark(Image5, program.options.ShowNext);
  ShowMark(Image6, program.options.Animate);
  ShowMark(Image10, program.prefs.ClearView);
  // The file may have changed since the last showing; an entry whose save failed stays.
  LoadHighScores();
  ApplyClearView();
}

void TForm2::FormClose() {
  ClosePressed = true;
  Image2MouseUp(platform::MouseButton::Left, 0, 0, 0);
}

void TForm2::FormKeyDown(int& Key, platform::ShiftState) {
  // Esc, or B on a controller.
  if (Key == platform::VK_ESCAPE || Key == platform::VK_PAD_B) FormClose();
}

namespace screen {
std::string TableName(const std::string& utf8, const platform::TFont& font, int width) {
  const auto fits = [&](const std::string& text) {
    // Every scale from 1 to 4, in its steps of 1/20: the fonts round to whole pixels, so a
    // name that fits at 2 may not at 1.85.
    for (int n = platform::Scale::kUnit; n <= 4 * platform::Scale::kUnit; ++n) {
      const platform::Scale scale{n};
      if (platform::TextWidth(text, platform::Scaled(font, scale)) > scale.Edge(width))
        return false;
    }
    return true;
  };
  if (fits(utf8)) return utf8;
  std::string cut = utf8;
  while (!cut.empty()) {
    cut.erase(platform::PrevChar(cut, cut.size()));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    if (fits(cut + "\u2026")) break;
  }
  return cut + "\u2026";
}
}  // namespace screen

void TForm2::LoadHighScores() {
  ::LoadHighScores();
  // A copy: the last words may file a score into the table on another thread meanwhile.
  const records::HighScoreTable t = [] {
    const std::lock_guard hold(SavingLock());
    return program.highscores;
  }();
  platform::TLabel* const names[] = {&Label11, &Label12, &Label13, &Label14, &Label15};
  platform::TLabel* const scores[] = {&Label16, &Label17, &Label18, &Label19, &Label20};
  for (int i = 0; i < 5; ++i) {
    // A name of wide letters is longer than its room: it ends with an ellipsis where it is cut.
    names[i]->SetCaption(screen::TableName(platform::Latin1ToUtf8(t.HighNames[i]), names[i]->Font(),
                                           names[i]->Width()));
    scores[i]->SetCaption(std::to_string(t.HighScores[i]));
  }
}

void TForm2::ShowMark(platform::TImage& toggle, std::uint8_t flag) {
  if (flag)
    toggle.SetPicture(Image3.Picture());
  else
    toggle.ClearPicture();
  const platform::Bitmap* mark = program.DrawnPicture ? program.DrawnPicture("mark.bmp") : nullptr;
  if (flag && mark)
    toggle.SetPictureAtScale(program.Scale, *mark);
  else
    toggle.ClearPictureAtScale();
}

void TForm2::ShowDrawnPictures() {
  const bool clear = ::ClearView();
  const std::pair<platform::TImage*, const char*> pictures[] = {
      {&Image1, clear ? "clearsettings.bmp" : "settings.bmp"},
      {&Image2, clear ? "clearclose.bmp" : "close.bmp"}};
  // Handed over once; held from then on, until the main window's go (ForgetDrawnPictures).
  for (auto [image, file] : pictures)
    if (auto drawn = program.TakeDrawnPicture ? program.TakeDrawnPicture(file) : std::nullopt)
      image->SetPictureAtScale(program.Scale, std::move(*drawn));
  ShowMark(Image4, program.options.SoundOn);
  ShowMark(Image5, program.options.ShowNext);
  ShowMark(Image6, program.options.Animate);
  ShowMark(Image10, program.prefs.ClearView);
}

void TForm2::ForgetDrawnPictures() {
  for (platform::TImage* image : {&Image1, &Image2, &Image4, &Image5, &Image6, &Image10})
    image->ClearPictureAtScale();
}

void TForm2::ToggleClick(platform::TImage& toggle, std::uint8_t& flag) {
  // In force at once for the whole program, and written at once, as the keys do.
  records::Toggle(flag);
  ShowMark(toggle, flag);
  SaveOptions();
}

void TForm2::Image4Click() {
  ToggleClick(Image4, program.options.SoundOn);
}

void TForm2::Image5Click() {
  ToggleClick(Image5, program.options.ShowNext);
}

void TForm2::Image6Click() {
  ToggleClick(Image6, program.options.Animate);
}

void TForm2::Image10Click() {
  ToggleClearView();
  ShowMark(Image10, program.prefs.ClearView);
  ApplyClearView();
}

void TForm2::ApplyClearView() {
  const bool clear = ::ClearView();
  Image1.SetPicture(media::Picture(clear ? "clearsettings.bmp" : "settings.bmp"));
  Image2.SetPicture(media::Picture(clear ? "clearclose.bmp" : "close.bmp"));
  ShowDrawnPictures();
  for (platform::TLabel* label : {&Label11, &Label12, &Label13, &Label14, &Label15, &Label16,
                                  &Label17, &Label18, &Label19, &Label20})
    label->SetFontColor(clear ? kClearRed : kTableText);
  if (Label9.Font().color != kBlack) Label9.SetFontColor(LinkHover());
}

platform::Color TForm2::LinkHover() const {
  return ::ClearView() ? kClearRed : kLinkHover;
}

void TForm2::Image2MouseDown(platform::MouseButton, platform::ShiftState, int, int) {
  closeButton.Press();
}

void TForm2::Image2MouseUp(platform::MouseButton, platform::ShiftState, int, int) {
  // Shown before and after the wait: a second Close inside it has done the work already.
  if (!closeButton.Release([this] { return Visible(); })) return;
  Hide();
  SaveOptions();
  Application.ProcessMessages();
}

void TForm2::Label9Click() {
  // The address is unscrambled afresh for each of the two attempts.
  screen::OpenMoreGames(program.HelpPage, program.Spawn);
}

void TForm2::Label9MouseEnter() {
  if (Label9.Font().color != LinkHover()) Label9.SetFontColor(LinkHover());
}

void TForm2::Label9MouseLeave() {
  if (Label9.Font().color != kBlack) Label9.SetFontColor(kBlack);
}
