// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pictures drawn at the scale: asked for when the scale changes, shown in
// place of the smoothly enlarged 1x ones once ready (all in one frame), freed at scale 1.
#include <string>
#include <vector>

#include "platform/i18n.h"
#include "screen/main_window.h"
#include "screen/settings_window.h"

using platform::Bitmap;
using platform::TImage;

namespace {

// The shown pictures that come from a file, with the file of each view.
struct Shown {
  TImage& image;
  const char* plain;
  const char* clear;
};

std::vector<Shown> ShownPictures(TForm1& form) {
  return {{form.bplay, "bplay.bmp", "bplay.bmp"},      {form.bexit, "bexit.bmp", "bexit.bmp"},
          {form.bhelp, "bhelp.bmp", "bhelp.bmp"},      {form.btune, "btune.bmp", "btune.bmp"},
          {form.mesaj, "mesaj.bmp", "clearmesaj.bmp"}, {form.butonok, "butonok.bmp", "clearok.bmp"},
          {form.yes, "yes.bmp", "clearyes.bmp"},       {form.nope, "nope.bmp", "clearno.bmp"},
          {form.intro, "intro.bmp", "clearintro.bmp"}, {form.cursor, "cursor.bmp", "cursor.bmp"},
          {form.ring, "ring.bmp", "ring.bmp"}};
}

}  // namespace

std::string TForm1::CellFile(std::uint8_t code, bool flash) const {
  if (code == game::EmptyCell) return "empty.bmp";
  // The wild tile keeps its star in both views.
  const bool clear = ::ClearView() && code <= 6;
  return std::string(clear ? "clear" : "") + (flash ? "flash" : "tile") + std::to_string(code) +
         ".bmp";
}

std::vector<std::string> TForm1::ViewPictures() const {
  const bool clear = ::ClearView();
  std::vector<std::string> names = {clear ? "clearboard.bmp" : "board.bmp"};
  for (const Shown& s : ShownPictures(const_cast<TForm1&>(*this)))
    names.push_back(clear ? s.clear : s.plain);
  names.push_back(clear ? "cleardigits.bmp" : "digits.bmp");
  // The settings window's, over the play area.
  names.push_back(clear ? "clearsettings.bmp" : "settings.bmp");
  names.push_back(clear ? "clearclose.bmp" : "close.bmp");
  names.push_back("mark.bmp");
  names.push_back(CellFile(game::EmptyCell, false));
  for (std::uint8_t code = 1; code <= 7; ++code) {
    names.push_back(CellFile(code, false));
    names.push_back(CellFile(code, true));
  }
  return names;
}

void TForm1::RequestDrawnPictures() {
  const std::string view = ::ClearView() ? "clear" : "plain";
  if (program.Scale.IsOne() || !program.DrawPictures) {
    ForgetDrawnPictures();
    return;
  }
  if (Drawn && Drawn->twentieths == program.Scale.n && DrawnView == view) return;
  // Another scale or view: its pictures show enlarged until the drawn ones are ready.
  ForgetDrawnPictures();
  if (!Drawer)
    Drawer = std::make_unique<media::PictureDrawer>(program.PictureCache, [](const char* english) {
      return std::string(platform::Translate(english));
    });
  Drawer->Request(program.Scale.n, platform::CatalogLanguage(), ViewPictures(), view);
  DrawnView = view;
  DrawnTimer.SetEnabled(true);
}

void TForm1::TakeDrawnPictures() {
  if (!Drawer) return DrawnTimer.SetEnabled(false);
  auto ready = Drawer->TakeReady();
  if (!ready) return;
  DrawnTimer.SetEnabled(false);
  // Drawn for a scale or view left meanwhile: RequestDrawnPictures asked for the new one.
  if (ready->twentieths != program.Scale.n || ready->view != DrawnView) return;
  Drawn = std::move(ready);
  ApplyDrawnPictures();
}

const Bitmap* TForm1::DrawnPicture(const std::string& file) const {
  if (!Drawn || Drawn->twentieths != program.Scale.n) return nullptr;
  const auto it = Drawn->pictures.find(file);
  return it == Drawn->pictures.end() ? nullptr : &it->second;
}

std::optional<Bitmap> TForm1::TakeDrawnPicture(const std::string& file) {
  if (!Drawn || Drawn->twentieths != program.Scale.n) return std::nullopt;
  const auto it = Drawn->pictures.find(file);
  if (it == Drawn->pictures.end()) return std::nullopt;
  std::optional<Bitmap> picture = std::move(it->second);
  Drawn->pictures.erase(it);
  return picture;
}

void TForm1::ApplyDrawnPictures() {
  const bool clear = ::ClearView();
  for (const Shown& s : ShownPictures(*this))
    if (auto picture = TakeDrawnPicture(clear ? s.clear : s.plain))
      s.image.SetPictureAtScale(program.Scale, std::move(*picture));
  // The strip and the readouts the game draws on: blank canvases at the scale, drawn again.
  for (TImage* canvas : {&next3, &scorul, &nivelul}) {
    // Its place, which its picture fills once the game first draws on it.
    const platform::Rect bounds{canvas->Left(), canvas->Top(), canvas->Width(), canvas->Height()};
    const platform::Rect place =
        program.Scale.Map(platform::Offset(bounds, -program.OriginX, -program.OriginY));
    canvas->SetPictureAtScale(program.Scale, Bitmap(place.w, place.h));
  }
  if (!Timer2.Enabled()) DrawPreview();
  if (Form2) Form2->ShowDrawnPictures();
  if (scorul.Visible()) ShowScore(Game.state.Score);
  if (nivelul.Visible()) ShowLevel(Game.state.Level);
  auto board = TakeDrawnPicture(clear ? "clearboard.bmp" : "board.bmp");
  if (!board) return;
  Image1.SetPictureAtScale(program.Scale, std::move(*board));
  // The cells the field shows, drawn again on the drawn board.
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) {
      const std::uint8_t code = Game.board.At(c, r);
      if (code == game::NoCell || !Image1.Visible()) continue;
      const game::Point p = Game.board.Origin(c, r);
      DrawCellPicture(code, false, p.x, p.y);
    }
}

platform::Bitmap* TForm1::ScaledCanvas(TImage& image) {
  return Drawn ? image.CanvasAtScale(program.Scale) : nullptr;
}

int TForm1::ScaledX(const TImage& image, int x) const {
  const int left = image.Left() - program.OriginX;
  return program.Scale.Edge(left + x) - program.Scale.Edge(left);
}

int TForm1::ScaledY(const TImage& image, int y) const {
  const int top = image.Top() - program.OriginY;
  return program.Scale.Edge(top + y) - program.Scale.Edge(top);
}

void TForm1::ForgetDrawnPictures() {
  if (!Drawn && !Drawer) return;
  for (const Shown& s : ShownPictures(*this)) s.image.ClearPictureAtScale();
  for (TImage* canvas : {&Image1, &next3, &scorul, &nivelul}) canvas->ClearPictureAtScale();
  Drawn.reset();
  DrawnTimer.SetEnabled(false);
  if (Form2) Form2->ForgetDrawnPictures();
}
