// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its components, their places around the centred play area, and the
// timed start-up sequence that ends with the empty field on screen.
#include "screen/main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "media/assets.h"
#include "media/pictures.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "platform/utf8.h"
#include "records/record_file.h"
#include "screen/saved_game.h"
#include "screen/settings_window.h"

using platform::Application;
using platform::Rgb;
using platform::TAlignment;
using platform::TControl;
using platform::TFont;

TForm1* Form1 = nullptr;

namespace {

// TRANSLATORS: the display checks, shown under the start-up picture before the game ends by
// itself; one line of 13-pixel bold, at most 457 pixels wide.
constexpr const char* kSizeMessage = N_("Minimum video mode required is 800x600 !");
constexpr const char* kDepthMessage = N_("Minimum color quality is 16 bits per pixel !");
// TRANSLATORS: on the terminal, and for a few seconds in the start-up status line over the
// field (one line of 13-pixel bold, at most 457 pixels wide): a second copy of the game keeps
// none of its games while the first runs.
constexpr const char* kNotKeptMessage = N_("This game is not kept: another Calvorin is running");
// TRANSLATORS: in the start-up status line over the field (one line of 13-pixel bold, at most
// 457 pixels wide), for as long as a score entered could not be written to the high-score
// file (another program holds it, another copy of the game is saving); the game tries again.
constexpr const char* kScoreWaitsMessage = N_("The score is not saved yet: the game keeps trying");
// How often the waiting scores are tried again: behind another copy's lock, and after a save
// that failed otherwise.
constexpr std::uint32_t kLockRetryMs = 200, kSaveRetryMs = 2000;

// The panel's text and the name field's, as designed and in the clear view: white stands
// at more than 12 : 1 on the panel's red and the field's darker red.
constexpr platform::Color kPanelText = Rgb(0x1A0A06);
constexpr platform::Color kNameText = Rgb(0xAA5500);
constexpr platform::Color kClearText = Rgb(0xFFFFFF);
// The start-up status line, on black: its blue reads at about 2 : 1, white at 21 : 1.
constexpr platform::Color kStatusText = Rgb(0x1A4471);
// The bonus and the praise on the board's dark red lines: the red reads at 2.4 : 1, white at
// more than 13 : 1.
constexpr platform::Color kPraiseText = Rgb(0xD20000);

struct Placement {
  TControl* control;
  int dx, dy, width, height;
};

// A seed that differs from run to run: the wall clock and the steady clock at start-up,
// mixed with what the system's entropy source gives.
std::uint64_t ClockSeed() {
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
  std::random_device entropy;
  const std::uint64_t noise = (std::uint64_t(entropy()) << 32) ^ entropy();
  return std::uint64_t(wall) ^ (std::uint64_t(steady) * 0x9E3779B97F4A7C15ull) ^ noise;
}

// The rules' host with no screen: a move the display went away under plays out here from
// where it began, at once, with the options and the table the window had.
class HeadlessHost : public game::HeadlessView {
 public:
  bool SoundOn() const override { return false; }
  bool ShowNext() const override { return program.options.ShowNext != 0; }
  std::int32_t HighScore(int place) const override {
    const std::lock_guard hold(SavingLock());
    return program.highscores.HighScores[std::size_t(place)];
  }
};

}  // namespace

TForm1::TForm1() : TForm("Calvorin") {
  LoadComponents();
  BindCommands();
  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormResize(); };
  OnMove = [this] { FormMove(); };
  OnMonitorsChanged = [this] { FormMonitorsChanged(); };
  // The settings window switches the clear view too; this window's pictures follow.
  program.ClearViewChanged = [this] { ApplyClearView(); };
  program.MarkScoresFiled = [this](std::uint32_t crc) { MarkScoresFiled(crc); };
  DrawnTimer.SetInterval(100);
  DrawnTimer.SetEnabled(false);
  DrawnTimer.OnTimer = [this] { TakeDrawnPictures(); };
  program.DrawnPicture = [this](const std::string& file) { return DrawnPicture(file); };
  program.TakeDrawnPicture = [this](const std::string& file) { return TakeDrawnPicture(file); };
}

TForm1::~TForm1() {
  program.ClearViewChanged = nullptr;
  program.MarkScoresFiled = nullptr;
  program.DrawnPicture = nullptr;
  program.TakeDrawnPicture = nullptr;
  if (Form1 != this) return;
  Form1 = nullptr;
  Application.OnMessage = nullptr;
}

// What the window holds before its creation handler runs: pictures, flags, looks, events.
void TForm1::LoadComponents() {
  BorderNone = true;
  WindowState = platform::TWindowState::FullScreen;
  Color = Rgb(0x000000);

  struct Stored {
    platform::TImage& image;
    const char* file;
    bool transparent;
  };
  const Stored pictures[] = {
      {Image1, "board.bmp", false},   {Image2, "tile1.bmp", true},   {Image3, "empty.bmp", true},
      {Image4, "tile2.bmp", true},    {Image5, "tile3.bmp", true},   {Image6, "tile4.bmp", true},
      {Image7, "tile5.bmp", true},    {Image8, "tile6.bmp", true},   {Image9, "tile7.bmp", true},
      {zece, "digits.bmp", false},    {bplay, "bplay.bmp", true},    {bexit, "bexit.bmp", true},
      {bhelp, "bhelp.bmp", true},     {btune, "btune.bmp", true},    {mesaj, "mesaj.bmp", true},
      {butonok, "butonok.bmp", true}, {yes, "yes.bmp", true},        {nope, "nope.bmp", true},
      {Image10, "flash1.bmp", true},  {Image11, "flash2.bmp", true}, {Image12, "flash3.bmp", true},
      {Image13, "flash4.bmp", true},  {Image14, "flash5.bmp", true}, {Image15, "flash6.bmp", true},
      {Image16, "flash7.bmp", true},  {intro, "intro.bmp", false},   {cursor, "cursor.bmp", true},
      {ring, "ring.bmp", true},
  };
  for (const Stored& p : pictures) media::LoadPicture(p.image, p.file, p.transparent);
  scorul.SetTransparent(true);
  cursor.ClickThrough = true;  // a click on it is a click on the board beneath
  ring.ClickThrough = true;    // and one on the ring, on the button or panel beneath
  nivelul.SetTransparent(true);
  next3.SetTransparent(true);

  // Only the intro picture and the (still empty) preview strip show at first.
  for (TControl* c : Controls()) c->SetVisible(c == &intro || c == &next3);

  Label2.SetFont(TFont{13, true, false, kStatusText});
  Label2.Alignment = TAlignment::Center;
  Label2.Transparent = false;
  Label2.Color = Rgb(0x000000);

  Label1.SetFont(TFont{11, true, false, kPanelText});
  Label1.Alignment = TAlignment::Center;
  for (platform::TLabel* praise : {&bonus, &cebun}) {
    praise->SetFont(TFont{13, true, false, kPraiseText});
    praise->Alignment = TAlignment::Center;
  }
  Edit1.Font = TFont{13, true, false, kNameText};
  Edit1.Color = Rgb(0x5E0000);
  Edit1.MaxLength = 12;

  struct Clip {
    media::TWavePlayer& player;
    const char* file;
  };
  const Clip clips[] = {
      {welcome, "welcome.wav"}, {byebye, "byebye.wav"},
      {click, "click.wav"},     {click2, "click2.wav"},
      {mesa, "mesa.wav"},       {animare, "animare.wav"},
      {disa, "disa.wav"},       {notbad, "notbad.wav"},
      {goodjob, "goodjob.wav"}, {excellent, "excellent.wav"},
      {h3, "h3.wav"},           {h4, "h4.wav"},
      {h5, "h5.wav"},
  };
  for (const Clip& c : clips) c.player.LoadData(media::Asset(c.file));

  Timer1.SetInterval(500);
  Timer2.SetInterval(10);
  Timer3.SetInterval(700);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  Timer3.OnTimer = [this] { Timer3Timer(); };
  Timer4.SetInterval(180);
  Timer4.OnTimer = [this] { Timer4Timer(); };
  CaptionTimer.SetInterval(250);
  CaptionTimer.OnTimer = [this] {
    RememberPlace();
    if (!Windowed() || Application.backend().CaptionHeight(*this) > 0 || ++CaptionAsks >= 20)
      CaptionTimer.SetEnabled(false);
  };
  Timer5.SetInterval(200);
  Timer5.OnTimer = [this] { Timer5Timer(); };
  Timer6.SetInterval(4000);
  Timer6.OnTimer = [this] {
    Label2.Hide();
    Timer6.SetEnabled(false);
  };
  Timer7.SetInterval(2500);
  Timer7.OnTimer = [this] {
    Timer7.SetEnabled(false);
    Label1.SetCaption(PanelText);
  };
}

void TForm1::LayOut(int width, int height) {
  program.Scale = ChooseScale(program.RequestedScale, width, height);
  // Division truncates toward zero: a screen one pixel too narrow still gives 0.
  program.OriginX = (width - program.Scale.Size(kPlayWidth)) / 2;
  program.OriginY = (height - program.Scale.Size(kPlayHeight)) / 2;
  SetStage({program.OriginX, program.OriginY, kPlayWidth, kPlayHeight}, program.Scale);
  PlaceControls();
  RequestDrawnPictures();
}

void TForm1::FormResize() {
  LayOut(ClientWidth, ClientHeight);
  RememberPlace();
  MoveSettingsAlong();
}

void TForm1::FormMove() {
  RememberPlace();
  MoveSettingsAlong();
}

void TForm1::MoveSettingsAlong() {
  if (Form2 && Form2->Visible()) Form2->FollowPlayArea();
}

int TForm1::CaptionAbove() const {
  return program.prefs.CaptionHeight > 0 ? program.prefs.CaptionHeight : kAssumedCaptionHeight;
}

bool TForm1::KeepPlace() {
  if (!Windowed()) return false;
  // A window manager may offer a size below the least we asked for; it is not kept.
  if (ClientWidth < records::kMinWindowWidth || ClientHeight < records::kMinWindowHeight)
    return false;
  records::Prefs& p = program.prefs;
  const std::vector<platform::Monitor> monitors = Application.Monitors();
  const std::size_t here = MonitorOf(monitors, {Left, Top, ClientWidth, ClientHeight});
  const std::string id = MonitorId(monitors, here);
  const platform::Rect& on = monitors[here].bounds;
  bool changed = p.KeepPlace({id, Left - on.x, Top - on.y, ClientWidth, ClientHeight});
  if (p.Monitor != id) {
    p.Monitor = id;
    changed = true;
  }
  const int caption = Application.backend().CaptionHeight(*this);
  if (caption > 0 && caption != p.CaptionHeight) {
    p.CaptionHeight = caption;
    changed = true;
  }
  return changed;
}

void TForm1::RememberPlace() {
  if (KeepPlace()) SavePrefs();
}

platform::Rect TForm1::WindowPlaceOn(const std::vector<platform::Monitor>& monitors,
                                     std::size_t here) const {
  const platform::Monitor& m = monitors[here];
  const records::WindowPlace* kept = program.prefs.PlaceOn(MonitorId(monitors, here));
  if (!kept) return FirstWindowPlace(m.work_area, program.RequestedScale);
  const platform::Rect r{m.bounds.x + kept->x, m.bounds.y + kept->y, kept->width, kept->height};
  if (WithinReach(monitors, r, CaptionAbove())) return r;
  return BroughtWithinReach(m.work_area, r, CaptionAbove(), program.RequestedScale);
}

void TForm1::TakeWindowMode(bool windowed, bool starting) {
  const std::vector<platform::Monitor> monitors = Application.Monitors();
  if (monitors.empty()) return;
  records::Prefs& p = program.prefs;
  // An old file's window on the whole desktop becomes the place on the monitor it is on.
  const platform::Rect old{p.OldX, p.OldY, p.OldWidth, p.OldHeight};
  if (old.w > 0) {
    const std::size_t on = MonitorOf(monitors, old);
    const platform::Rect& b = monitors[on].bounds;
    if (p.Monitor.empty()) p.Monitor = MonitorId(monitors, on);
    if (p.Places.empty())
      p.KeepPlace({MonitorId(monitors, on), old.x - b.x, old.y - b.y, old.w, old.h});
    p.OldX = p.OldY = p.OldWidth = p.OldHeight = 0;
  }
  // At start-up the monitor the game was last on, if it is there, else the first; later the
  // one the window is on.
  std::size_t here = MonitorOf(monitors, {Left, Top, ClientWidth, ClientHeight});
  if (starting) here = FindMonitor(monitors, p.Monitor).value_or(0);
  const platform::Rect place = windowed ? WindowPlaceOn(monitors, here) : monitors[here].bounds;
  p.Monitor = MonitorId(monitors, here);
  WindowState = windowed ? platform::TWindowState::Normal : platform::TWindowState::FullScreen;
  BorderNone = !windowed;
  Resizable = true;
  MinWidth = windowed ? records::kMinWindowWidth : 0;
  MinHeight = windowed ? records::kMinWindowHeight : 0;
  Left = place.x;
  Top = place.y;
  ClientWidth = place.w;
  ClientHeight = place.h;
  LayOut(ClientWidth, ClientHeight);
}

void TForm1::TakeStartMode() {
  // The whole screen, unless the player asked for an ordinary window or left the game in one.
  const bool windowed = program.RequestedMode == StartMode::Windowed ||
                        (program.RequestedMode == StartMode::Remembered && program.prefs.Windowed);
  TakeWindowMode(windowed, true);
}

void TForm1::SetWindowed(bool windowed) {
  if (windowed == Windowed()) return;
  TakeWindowMode(windowed, false);
  program.prefs.Windowed = windowed;
  KeepPlace();
  SavePrefs();
  Place();
  MoveSettingsAlong();
  CaptionAsks = 0;
  CaptionTimer.SetEnabled(windowed);
}

void TForm1::FormMonitorsChanged() {
  const std::vector<platform::Monitor> monitors = Application.Monitors();
  if (monitors.empty()) return;
  const platform::Rect now{Left, Top, ClientWidth, ClientHeight};
  const std::size_t here = MonitorOf(monitors, now);
  platform::Rect place = monitors[here].bounds;
  if (Windowed()) {
    if (WithinReach(monitors, now, CaptionAbove())) return;
    place =
        BroughtWithinReach(monitors[here].work_area, now, CaptionAbove(), program.RequestedScale);
  } else {
    program.prefs.Monitor = MonitorId(monitors, here);
    if (place == now) return;
  }
  Left = place.x;
  Top = place.y;
  ClientWidth = place.w;
  ClientHeight = place.h;
  LayOut(ClientWidth, ClientHeight);
  KeepPlace();
  SavePrefs();
  Place();
  MoveSettingsAlong();
}

void TForm1::PlaceControls() {
  // Offsets from the play area's top-left corner; sizes never change. The praise is centred
  // under the preview strip, wide enough for the longer words of other languages.
  const Placement layout[] = {
      {&Image1, 0, 0, 800, 600},   {&intro, 250, 200, 300, 200}, {&Label2, 171, 420, 457, 16},
      {&scorul, 85, 530, 130, 18}, {&nivelul, 144, 71, 26, 18},  {&bhelp, 321, 41, 44, 44},
      {&bexit, 668, 41, 44, 44},   {&bplay, 321, 515, 44, 44},   {&btune, 668, 515, 44, 44},
      {&next3, 125, 200, 60, 212}, {&mesaj, 250, 210, 300, 180}, {&Label1, 262, 281, 281, 17},
      {&Edit1, 290, 299, 225, 17}, {&butonok, 378, 326, 44, 44}, {&yes, 333, 326, 44, 44},
      {&nope, 423, 326, 44, 44},   {&bonus, 121, 574, 57, 18},   {&cebun, 84, 464, 137, 18},
  };
  for (const Placement& p : layout)
    p.control->SetBounds(program.OriginX + p.dx, program.OriginY + p.dy, p.width, p.height);
  for (ImageButton* b :
       {&playButton, &helpButton, &exitButton, &tuneButton, &okButton, &yesButton, &noButton})
    b->TakeRest();
  PlaceCursor();
  PlaceRing();
}

void TForm1::FormCreate() {
  DisplayCheckFailed = false;
  IntroTick = 0;
  IntroStep = 0;
  Game.state.GameInProgress = false;
  Game.state.Busy = true;

  DoubleBuffered = true;

  LocateFiles(Application.ExeName());

  program.options = records::LoadOptions(program.OptionsDir);
  program.prefs = records::LoadPrefs(program.OptionsDir);
  ApplyClearView();

  TakeStartMode();
  CaptionTimer.SetEnabled(Windowed());

  PrepareDigits();

  Game.state.Score = 0;
  Game.state.Level = 1;

  Game.ResetBoard();
  Game.FillCellOrigin();

  next3.Canvas().FillRect({0, 0, next3.Width(), next3.Height()}, Rgb(0x000000));

  Game.SeedRandom(ClockSeed());
  Game.InitPieceQueue();

  // The first key, click or controller button while the sequence runs skips what remains.
  Application.OnMessage = [this](const platform::InputEvent& e, bool& handled) {
    IntroMessage(e, handled);
  };
  Timer1.SetEnabled(true);
}

void TForm1::Timer1Timer() {
  ++IntroTick;
  // A press may have run this tick's step already.
  if (IntroTick > IntroStep) RunIntroStep(IntroTick);
}

void TForm1::RunIntroStep(std::int32_t step) {
  IntroStep = step;
  switch (step) {
    case 1:
      welcome.Play();  // the start-up sound plays whatever the sound option says
      break;
    case 2: {
      Label2.Show();
      const platform::ScreenInfo s = Application.Screen();
      const char* failure = nullptr;
      if (s.width < kPlayWidth || s.height < kPlayHeight)
        failure = kSizeMessage;
      else if (s.bits_per_pixel != 0 && s.bits_per_pixel < 16)  // unknown depth passes
        failure = kDepthMessage;
      if (failure) {
        Label2.SetCaption(_(failure));
        DisplayCheckFailed = true;
        // The screen may be unable to show it at all.
        std::fprintf(stderr, "calvorin: %s\n", _(failure));
      }
      break;
    }
    case 8:
      if (DisplayCheckFailed) {
        Timer1.SetEnabled(false);
        Application.Terminate();
        break;
      }
      RevealBoard();
      break;
    case 9:
      MakeReady();
      break;
    default:
      break;
  }
}

void TForm1::RevealBoard() {
  intro.Hide();
  Label2.Hide();
  for (TControl* c :
       std::initializer_list<TControl*>{&Image1, &bhelp, &bplay, &btune, &bexit, &scorul, &nivelul})
    c->Show();
  Application.ProcessMessages();
}

void TForm1::MakeReady() {
  if (ResumeSavedGame())
    Game.DrawBoard();
  else
    Game.DrawEmptyBoard();
  DrawPreview();
  nr(Game.state.Score, scorul, 10);
  nr(Game.state.Level, nivelul, 2);
  Timer1.SetEnabled(false);
  bool changed = false;
  {
    const std::lock_guard hold(SavingLock());
    KeptGame = screen::SaveOf(Game);
    // Scores the last run left waiting are filed now, before a kept name panel asks again.
    changed = !program.UnsavedScores.empty() || FiledFound;
    if (changed) SaveUnsavedScores(kWindowLockWaitMs);
    if (Waiting.open && !records::MakesTheTable(program.highscores, Waiting.score)) {
      Waiting.open = false;  // others entered better scores meanwhile
      changed = true;
    }
  }
  // The file is left as it is unless it must change.
  if (changed || !ResumedAside.empty()) AfterScoreSave();
  // The game set aside is kept as the folder's again: its own file goes.
  if (!ResumedAside.empty() && GameFile.Flush(std::chrono::milliseconds(1000)))
    GameFile.RemoveAside(ResumedAside);
  ResumedAside.clear();
  Game.state.Busy = false;
  // A score whose name the last run was asking for: the panel again, the field as it was.
  if (Waiting.open) {
    RestoredName = Waiting.latin1Name;
    Game.AnnounceGameOver();
  }
}

void TForm1::SkipIntro() {
  // The display is checked first; a failed check is never skipped, and its message stays
  // until the eighth tick ends the program.
  while (IntroStep < 2) RunIntroStep(IntroStep + 1);
  if (DisplayCheckFailed) return;
  // Stopped first, so that no tick runs inside the reveal's message processing.
  Timer1.SetEnabled(false);
  while (IntroStep < 9) RunIntroStep(IntroStep + 1);
}

void TForm1::IntroMessage(const platform::InputEvent& e, bool& handled) {
  using K = platform::InputEvent::Kind;
  // F11 is the window's own business (full screen or a window): it leaves the intro running.
  const bool press = e.kind == K::MouseDown ||
                     (e.kind == K::KeyDown && !e.repeat && e.key != platform::VK_F11 &&
                      !(e.key >= platform::VK_STICK_UP && e.key <= platform::VK_STICK_CENTRE));
  if (!press || !Timer1.Enabled()) return;
  SkipIntro();
  handled = true;  // it does nothing else, even when a failed check keeps the intro up
}

bool TForm1::ResumeSavedGame() {
  // A write cut short by a kill leaves its temporary file; its writer gone, nothing else will
  // ever take it away.
  records::RemoveLeftoversOfGoneWriters(program.ScoresDir);
  if (program.OptionsDir != program.ScoresDir)
    records::RemoveLeftoversOfGoneWriters(program.OptionsDir);
  std::string why;
  switch (GameFile.Take(program.ScoresDir, &why)) {
    case records::SavedGameKeeper::Claim::Taken:
      break;
    case records::SavedGameKeeper::Claim::HeldByAnotherCopy:
      // This copy plays without keeping its games until the other ends; the other's stays
      // its own.
      AnotherCopyKeeps = true;
      std::fprintf(stderr, "calvorin: %s\n", _(kNotKeptMessage));
      return false;
    case records::SavedGameKeeper::Claim::Failed:
      return ResumeUnkept(why);
  }
  records::SavedGameKeeper::Loaded loaded = GameFile.Load();
  // Entries a crash caught between the table's rename and the game's file change are in the
  // table already.
  FiledFound = loaded.game && FiledAlready(*loaded.game);
  if (loaded.game && !FiledFound) {
    const std::lock_guard hold(SavingLock());
    for (const records::HighScoreEntry& e : loaded.game->Waiting)
      program.UnsavedScores.push_back(e);
  }
  if (!loaded.game && !loaded.refused.empty()) {
    GameFile.SetAside(loaded.refused);
    loaded.refused.clear();
  }
  // Nothing in play here: a game another copy left, set aside while this folder's game was
  // in play, comes back now.
  if (!loaded.game || loaded.game->ending == records::Ending::Over)
    if (auto aside = GameFile.FindAside()) {
      std::string aside_why;
      records::SavedGame probe = aside->game;
      game::Game check(*this);
      if (screen::ResumeGame(check, probe, &aside_why)) {
        // TRANSLATORS: a line on the terminal; %s is the file of a game set aside earlier.
        std::fprintf(
            stderr, "calvorin: %s\n",
            platform::Formatted(_("the game set aside as %s is played on"), aside->path).c_str());
        ResumedAside = aside->path;
        loaded.game = aside->game;
      }
    }
  // An ended game is shown again only while its name panel waits.
  if (loaded.game && loaded.game->ending == records::Ending::Over) return false;
  if (loaded.game && screen::ResumeGame(Game, *loaded.game, &why)) {
    if (loaded.game->ending == records::Ending::Named) {
      const std::lock_guard hold(SavingLock());
      Waiting = {true, loaded.game->Score, loaded.game->PanelName, false};
    }
    return true;
  }
  if (loaded.game) GameFile.SetAside(why);
  return false;
}

bool TForm1::ResumeUnkept(const std::string& why) {
  // The folder cannot be written (read-only, or its lock cannot be made): what it keeps is
  // still read, shown and played, and the line says that nothing of it can be kept.
  const records::FileHead head = records::ReadFileHead(program.ScoresDir + records::kSavedGameFile,
                                                       records::kMaxSavedGameBytes + 1);
  std::optional<records::SavedGame> kept;
  if (head.status == records::FileHead::Status::Ok) kept = records::ParseSavedGame(head.bytes);
  const bool waits = kept && (kept->ending != records::Ending::Over || !kept->Waiting.empty());
  if (!waits) {
    // TRANSLATORS: a line on the terminal; %s is the reason, as the system gives it.
    std::fprintf(stderr, "calvorin: %s\n",
                 platform::Formatted(_("%s; the game in progress is not kept"), why).c_str());
    return false;
  }
  // TRANSLATORS: a line on the terminal; %s is the reason, as the system gives it. The game
  // and the scores the folder kept are shown and played, but nothing can be written there.
  std::fprintf(stderr, "calvorin: %s\n",
               platform::Formatted(_("%s; the game and the scores kept there are shown and "
                                     "played as usual, but cannot be kept"),
                                   why)
                   .c_str());
  if (!FiledAlready(*kept)) {
    const std::lock_guard hold(SavingLock());
    for (const records::HighScoreEntry& e : kept->Waiting) program.UnsavedScores.push_back(e);
  }
  if (kept->ending == records::Ending::Over || !screen::ResumeGame(Game, *kept)) return false;
  if (kept->ending == records::Ending::Named) {
    const std::lock_guard hold(SavingLock());
    Waiting = {true, kept->Score, kept->PanelName, false};
  }
  return true;
}

void TForm1::TakeGameFileOver() {
  if (!AnotherCopyKeeps) return;
  if (GameFile.Take(program.ScoresDir) == records::SavedGameKeeper::Claim::Taken) {
    AnotherCopyKeeps = false;
    // The other copy has ended. What it left waiting is filed from here; its game, or its
    // name panel, goes aside beside this one's in play, to be played on at a start with none.
    const records::SavedGameKeeper::Loaded loaded = GameFile.Load();
    if (!loaded.game) {
      if (!loaded.refused.empty()) GameFile.SetAside(loaded.refused);
      return;
    }
    if (loaded.game->ending != records::Ending::Over) {
      std::string aside_why;
      const std::string aside = GameFile.KeepAside(*loaded.game, &aside_why);
      // TRANSLATORS: a line on the terminal; %s is the file the game of a copy that ended
      // without finishing it now lies in.
      if (!aside.empty())
        std::fprintf(stderr, "calvorin: %s\n",
                     platform::Formatted(_("the game another copy left is set aside as %s; it is "
                                           "played on at the next start with no game in play"),
                                         aside)
                         .c_str());
      else
        std::fprintf(stderr, "calvorin: %s\n", aside_why.c_str());
    }
    const std::lock_guard hold(SavingLock());
    if (!FiledAlready(*loaded.game))
      for (const records::HighScoreEntry& e : loaded.game->Waiting)
        program.UnsavedScores.push_back(e);
    if (!program.UnsavedScores.empty()) SaveUnsavedScores(kWindowLockWaitMs);
    return;
  }
  if (NotKeptSaid || !Game.state.GameInProgress || Game.state.PlayerMoves == 0) return;
  NotKeptSaid = true;
  // Too long for the message panel, and no question: the status line says it for a while
  // over the field, and lets clicks through to the cells beneath.
  Label2.SetCaption(_(kNotKeptMessage));
  Label2.ClickThrough = true;
  Label2.Show();
  Timer6.SetEnabled(true);
}

void TForm1::PlayMove(int x, int y) {
  // Where the move starts from, for the last words should the display go away under it.
  bool recorded = false;
  {
    const std::lock_guard hold(SavingLock());
    if (!Game.state.Busy && Game.state.GameInProgress && !MoveInFlight) {
      MoveInFlight = Move{screen::SaveOf(Game), x, y};
      recorded = true;
    }
  }
  Game.PlayerMove(x, y);
  if (recorded) {
    const std::lock_guard hold(SavingLock());
    MoveInFlight.reset();
  }
}

void TForm1::PlayMoveOutHeadless() {
  const std::lock_guard hold(SavingLock());
  if (!MoveInFlight) return;
  HeadlessHost host;
  game::Game g(host);
  g.FillCellOrigin();
  g.state.Busy = false;
  if (screen::ResumeGame(g, MoveInFlight->from)) {
    g.PlayerMove(MoveInFlight->x, MoveInFlight->y);
    KeptGame = screen::SaveOf(g);
    // The name panel the end of the game would open waits for the next start: offered the
    // best player's name, never filed under it.
    if (!g.state.GameInProgress && records::MakesTheTable(program.highscores, g.state.Score)) {
      const std::string& best = program.highscores.HighNames[0];
      Waiting = {true, g.state.Score, best != "-" ? best : std::string(), false};
    }
  }
  MoveInFlight.reset();
}

void TForm1::GameAtRest() {
  TakeGameFileOver();
  {
    const std::lock_guard hold(SavingLock());
    MoveInFlight.reset();  // at rest: the file follows the game itself from here
    KeptGame = screen::SaveOf(Game);
    // The score waits on disk from the moment the game ends, before the panel asks a name.
    if (!Game.state.GameInProgress && records::MakesTheTable(program.highscores, Game.state.Score))
      Waiting = {true, Game.state.Score,
                 platform::Utf8ToLatin1(PadPlaying ? PadName() : OfferedName()).value_or(""),
                 false};
  }
  KeepRecords();
}

records::SavedGame TForm1::RecordToKeep() const {
  const std::lock_guard hold(SavingLock());
  records::SavedGame record = KeptGame;
  if (record.ending == records::Ending::Over && Waiting.open) {
    record.ending = records::Ending::Named;
    record.PanelName = Waiting.latin1Name;
  }
  record.Waiting = program.UnsavedScores;
  return record;
}

void TForm1::KeepRecords() {
  const std::lock_guard hold(SavingLock());
  const records::SavedGame record = RecordToKeep();
  if (record.ending == records::Ending::Over && record.Waiting.empty())
    GameFile.Forget();
  else
    GameFile.Keep(record);
}

void TForm1::MarkScoresFiled(std::uint32_t crc) {
  records::SavedGame record = RecordToKeep();
  if (record.Waiting.empty()) return;
  record.Filed = crc;
  // On disk before the table's file is replaced: the order is what files them once.
  GameFile.Keep(record);
  GameFile.Flush();
}

bool TForm1::FiledAlready(const records::SavedGame& saved) const {
  if (!saved.Filed) return false;
  const records::FileHead head = records::ReadFileHead(program.ScoresDir + records::kHighScoreFile,
                                                       records::kMaxHighScoreFileBytes + 1);
  return head.status == records::FileHead::Status::Ok &&
         records::Crc32(std::string_view(reinterpret_cast<const char*>(head.bytes.data()),
                                         head.bytes.size())) == *saved.Filed;
}

void TForm1::AfterScoreSave() {
  KeepRecords();
  // Another copy lets go of its lock within moments; a file another program holds, or a
  // folder that is gone, takes longer, and each try costs the disk a write.
  const bool retry = program.ScoresWaitForLock || program.ScoresSaveFailed;
  Timer5.SetInterval(program.ScoresWaitForLock ? kLockRetryMs : kSaveRetryMs);
  Timer5.SetEnabled(retry);
  // The player sees that the score is not in the table yet, for as long as that lasts.
  const bool said = Label2.Visible() && Label2.Caption() == _(kScoreWaitsMessage);
  if (retry && !program.UnsavedScores.empty() && !said && Image1.Visible()) {
    Label2.SetCaption(_(kScoreWaitsMessage));
    Label2.ClickThrough = true;
    Label2.Show();
    Timer6.SetEnabled(false);
  } else if (said && (!retry || program.UnsavedScores.empty())) {
    Label2.Hide();
  }
}

void TForm1::Timer5Timer() {
  // Between moves only: the file then follows a game at rest, never one half played.
  if (Game.state.Busy) return;
  SaveUnsavedScores(0);  // one try: the window goes on at once
  AfterScoreSave();
}

std::string TForm1::OfferedName() const {
  // The last words may be filing a score into the table on another thread.
  const std::string best = [] {
    const std::lock_guard hold(SavingLock());
    return program.highscores.HighNames[0];
  }();
  return best != "-" ? platform::Latin1ToUtf8(best) : Edit1.Text();
}

void TForm1::ApplyClearView() {
  const bool clear = ::ClearView();
  // The drawn pictures of the other view go; this view's are asked for.
  RequestDrawnPictures();
  Label1.SetFontColor(clear ? kClearText : kPanelText);
  Edit1.Font.color = clear ? kClearText : kNameText;
  Label2.SetFontColor(clear ? kClearText : kStatusText);
  for (platform::TLabel* praise : {&bonus, &cebun})
    praise->SetFontColor(clear ? kClearText : kPraiseText);
  // The board's words of the view in force: only the pixels where the two boards differ, so
  // the field drawn on it stays as it is.
  {
    const platform::Bitmap plain_board = media::Picture("board.bmp");
    const platform::Bitmap clear_board = media::Picture("clearboard.bmp");
    const platform::Bitmap& wanted = clear ? clear_board : plain_board;
    platform::Bitmap& board = Image1.Canvas();
    const int width = std::min({board.Width(), plain_board.Width(), clear_board.Width()});
    const int height = std::min({board.Height(), plain_board.Height(), clear_board.Height()});
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (plain_board.Pixel(x, y) != clear_board.Pixel(x, y) &&
            board.Pixel(x, y) != wanted.Pixel(x, y))
          board.SetPixel(x, y, wanted.Pixel(x, y));
  }
  // The readouts' digits, and the numbers they show drawn again with them.
  zece.SetPicture(media::Picture(clear ? "cleardigits.bmp" : "digits.bmp"));
  if (!DigitScratch.Empty()) {
    PrepareDigits();
    if (scorul.Visible()) ShowScore(Game.state.Score);
    if (nivelul.Visible()) ShowLevel(Game.state.Level);
  }
  struct Swap {
    platform::TImage& image;
    std::string plain, clear;
  };
  std::vector<Swap> swaps = {{mesaj, "mesaj.bmp", "clearmesaj.bmp"},
                             {intro, "intro.bmp", "clearintro.bmp"},
                             {butonok, "butonok.bmp", "clearok.bmp"},
                             {yes, "yes.bmp", "clearyes.bmp"},
                             {nope, "nope.bmp", "clearno.bmp"}};
  // The wild tile keeps its star in both views.
  for (std::uint8_t code = 1; code <= 6; ++code) {
    const std::string n = std::to_string(code);
    swaps.push_back({*TilePicture(code), "tile" + n + ".bmp", "cleartile" + n + ".bmp"});
    swaps.push_back({*FlashPicture(code), "flash" + n + ".bmp", "clearflash" + n + ".bmp"});
  }
  for (const Swap& s : swaps) s.image.SetPicture(media::Picture(clear ? s.clear : s.plain));
  // What the field and the strip show now takes the new pictures at once.
  if (!Image1.Visible()) return;
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) {
      const std::uint8_t code = Game.board.At(c, r);
      if (code == game::NoCell) continue;
      const game::Point p = Game.board.Origin(c, r);
      DrawCellPicture(code, false, p.x, p.y);
    }
  DrawPreview();
}

void TForm1::ToggleClearView() {
  ::ToggleClearView();
}

void TForm1::Timer3Timer() {
  bonus.Hide();
  cebun.Hide();
  Timer3.SetEnabled(false);
}

void TForm1::delay(std::uint32_t ms) {
  Application.Wait(ms);
}

platform::TImage* TForm1::TilePicture(std::uint8_t code) {
  platform::TImage* const tiles[] = {&Image2, &Image4, &Image5, &Image6, &Image7, &Image8, &Image9};
  return code >= 1 && code <= 7 ? tiles[code - 1] : nullptr;
}

platform::TImage* TForm1::FlashPicture(std::uint8_t code) {
  platform::TImage* const flashes[] = {&Image10, &Image11, &Image12, &Image13,
                                       &Image14, &Image15, &Image16};
  return code >= 1 && code <= 7 ? flashes[code - 1] : nullptr;
}

void TForm1::DrawCellPicture(std::uint8_t code, bool flash, int x, int y) {
  platform::TImage* picture = code == game::EmptyCell ? &Image3
                              : flash                 ? FlashPicture(code)
                                                      : TilePicture(code);
  if (!picture) return;
  Image1.Canvas().Draw(x, y, picture->Picture());
  // And on the board drawn at the scale, where the cell's logical place maps to.
  platform::Bitmap* board = Image1.CanvasAtScale(program.Scale);
  const platform::Bitmap* drawn = board ? DrawnPicture(CellFile(code, flash)) : nullptr;
  if (!drawn) return;
  platform::Bitmap sprite = *drawn;
  sprite.Transparent = true;
  board->Draw(program.Scale.Edge(x), program.Scale.Edge(y), sprite);
}

void TForm1::PlayClip(game::Clip clip) {
  // In the order of game::Clip.
  media::TWavePlayer* const players[] = {&welcome, &byebye, &click,  &click2,  &mesa,
                                         &animare, &disa,   &notbad, &goodjob, &excellent,
                                         &h3,      &h4,     &h5};
  static_assert(std::size(players) == std::size_t(game::Clip::h5) + 1);
  players[std::size_t(clip)]->Play();
}

void TForm1::Pause(std::uint32_t ms) {
  delay(ms);
}

void TForm1::ProcessMessages() {
  Application.ProcessMessages();
}

void TForm1::ShowPraise(const std::string& bonus_text, const std::string& praise_text) {
  bonus.SetCaption(bonus_text);
  bonus.Show();
  cebun.SetCaption(_(praise_text.c_str()));
  cebun.Show();
  // Already running, the timer keeps its period: labels shown again go with its tick.
  Timer3.SetEnabled(true);
}

void TForm1::ShowMessagePanel(int kind, const std::string& text, bool askName) {
  cursor.Hide();  // the panel has the keys now; the next arrow brings the cursor back
  ring.Hide();
  RingOnNo = false;
  Timer7.SetEnabled(false);
  PanelText = _(text.c_str());
  Label1.SetCaption(PanelText);
  mesaj.Show();
  if (kind == 1) {
    butonok.Show();
  } else {
    yes.Show();
    nope.Show();
  }
  Label1.Show();
  if (askName) {
    // The best player's name is offered; an empty table leaves what was typed last time. A
    // panel kept at the last run's end shows its field as it was. A controller's player, who
    // cannot type, is offered a name of this machine's.
    Edit1.SetText(RestoredName ? platform::Latin1ToUtf8(*RestoredName)
                  : PadPlaying ? PadName()
                               : OfferedName());
    RestoredName.reset();
    {
      const std::lock_guard hold(SavingLock());
      Waiting = {true, Game.state.Score, platform::Utf8ToLatin1(Edit1.Text()).value_or(""), false};
    }
    KeepRecords();
    Edit1.Show();
    Edit1.SetFocus();
  }
  if (::SoundOn()) mesa.Play();
  Application.ProcessMessages();
}

bool TForm1::SoundOn() const {
  return ::SoundOn();
}

bool TForm1::ShowNext() const {
  return program.options.ShowNext != 0;
}

std::int32_t TForm1::HighScore(int place) const {
  const std::lock_guard hold(SavingLock());
  return program.highscores.HighScores[std::size_t(place)];
}

void TForm1::HideMessagePanel() {
  Timer7.SetEnabled(false);
  for (TControl* c :
       std::initializer_list<TControl*>{&Edit1, &Label1, &butonok, &yes, &nope, &ring, &mesaj})
    c->Hide();
  Application.ProcessMessages();
}
