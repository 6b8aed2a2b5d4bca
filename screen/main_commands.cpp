// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window: the board click, the seven image buttons, the keys and
// the name field of the message panel.
//
// Every release and every key may process window messages and wait, so other handlers run
// inside them. Busy (a move, a new game, the abort's pause, start-up) and the panel's
// visibility are the only guards, and they are tested once, when the command arrives.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "platform/i18n.h"
#include "platform/keys.h"
#include "platform/utf8.h"
#include "records/name_letters.h"
#include "screen/links.h"
#include "screen/main_window.h"
#include "screen/settings_window.h"

using platform::Application;
using platform::MouseButton;
using platform::ShiftState;

namespace {

// TRANSLATORS: a question on the message panel, answered Yes or No; one line, at most 281
// pixels of 11-pixel bold.
constexpr const char* kAbortQuestion = N_("Game in progress...Abort?");

// What the farewell clip needs to be heard before the program ends.
constexpr std::uint32_t kFarewellWait = 660;

// The image buttons in the order of TForm1::Button, and whether each waits for the panel to
// be hidden. Every release also waits for Busy to be clear: the four corner buttons so that no
// command starts inside a sequence, and the panel's buttons so that an answer given during
// a move (the board still takes moves under an open question) cannot end the game in the
// middle of that move. The panel then stays up to be answered once the move is over.
struct ButtonRow {
  ImageButton TForm1::*button;
  bool TForm1::PressedFlags::*pressed;
  bool needs_hidden_panel;
};

constexpr ButtonRow kButtons[] = {
    {&TForm1::playButton, &TForm1::PressedFlags::bplay, true},
    {&TForm1::helpButton, &TForm1::PressedFlags::bhelp, true},
    {&TForm1::exitButton, &TForm1::PressedFlags::bexit, true},
    {&TForm1::tuneButton, &TForm1::PressedFlags::btune, true},
    {&TForm1::okButton, &TForm1::PressedFlags::butonok, false},
    {&TForm1::yesButton, &TForm1::PressedFlags::yes, false},
    {&TForm1::noButton, &TForm1::PressedFlags::nope, false},
};

}  // namespace

void TForm1::BindCommands() {
  using Handler = void (TForm1::*)(MouseButton, ShiftState, int, int);
  auto bind = [this](Handler handler) {
    return [this, handler](MouseButton button, ShiftState shift, int X, int Y) {
      (this->*handler)(button, shift, X, Y);
    };
  };
  Image1.OnMouseDown = bind(&TForm1::Image1MouseDown);
  bplay.OnMouseDown = bind(&TForm1::bplayMouseDown);
  bplay.OnMouseUp = bind(&TForm1::bplayMouseUp);
  bhelp.OnMouseDown = bind(&TForm1::bhelpMouseDown);
  bhelp.OnMouseUp = bind(&TForm1::bhelpMouseUp);
  bexit.OnMouseDown = bind(&TForm1::bexitMouseDown);
  bexit.OnMouseUp = bind(&TForm1::bexitMouseUp);
  btune.OnMouseDown = bind(&TForm1::btuneMouseDown);
  btune.OnMouseUp = bind(&TForm1::btuneMouseUp);
  butonok.OnMouseDown = bind(&TForm1::butonokMouseDown);
  butonok.OnMouseUp = bind(&TForm1::butonokMouseUp);
  yes.OnMouseDown = bind(&TForm1::yesMouseDown);
  yes.OnMouseUp = bind(&TForm1::yesMouseUp);
  nope.OnMouseDown = bind(&TForm1::nopeMouseDown);
  nope.OnMouseUp = bind(&TForm1::nopeMouseUp);

  // Whoever clicks, anywhere in the window, plays by mouse and sees the board without the
  // keyboard's cursor; the next arrow brings it back on the cell it left.
  OnMouseDown = [this](MouseButton, ShiftState, int, int) {
    if (cursor.Visible()) CursorPutAway = true;
    cursor.Hide();
    PadPlaying = false;
  };
  OnKeyDown = [this](int& key, ShiftState shift) { FormKeyDown(key, shift); };
  // F11 switches between the whole screen and an ordinary window at any moment: in play, at
  // the intro, under a message or the name field, or from the settings screen.
  Application.OnShortcutKey = [this](int& key, ShiftState) {
    if (key != platform::VK_F11) return;
    key = 0;
    SetWindowed(!Windowed());
  };
  Edit1.OnKeyDown = [this](int& key, ShiftState shift) { Edit1KeyDown(key, shift); };
  // The name as typed so far waits on disk with its score: a kill keeps it.
  Edit1.OnChange = [this] {
    if (!Edit1.Visible()) return;
    {
      const std::lock_guard hold(SavingLock());
      if (!Waiting.open) return;
      Waiting.latin1Name = platform::Utf8ToLatin1(Edit1.Text()).value_or(std::string());
      Waiting.typed = true;
    }
    KeepRecords();
  };
  // Names are stored as single bytes: a letter Latin-1 cannot hold goes in as the nearest
  // letters it can, so the field shows what the table will keep.
  const records::CyrillicScheme scheme = platform::CatalogLanguage() == "uk"
                                             ? records::CyrillicScheme::Ukrainian
                                             : records::CyrillicScheme::Russian;
  Edit1.Typed = [scheme](char32_t c, char32_t before, char32_t after) {
    return records::NameLetters(c, before, after, scheme);
  };
  // What the field does not take is said, not dropped without a sign.
  Edit1.OnRefused = [this](platform::TEdit::Refusal why, const std::string& what) {
    ShowNameNote(why, what);
  };
}

void TForm1::ShowNameNote(platform::TEdit::Refusal why, const std::string& what) {
  if (!Edit1.Visible()) return;
  Label1.SetCaption(why == platform::TEdit::Refusal::NoRoom
                        // TRANSLATORS: a note above the name field for a moment: a name has
                        // 12 letters at most, and the letters %s (Latin letters written for
                        // one typed character, as "Shch" for Щ) would make it longer, so the
                        // field took nothing more. At most 281 pixels of 11-point bold.
                        ? platform::Formatted(_("No room for “%s”"), what)
                        // TRANSLATORS: a note above the name field for a moment: the
                        // character typed (an emoji, €, a Chinese character) has no letter
                        // the high-score table can hold. At most 281 pixels of 11-point bold.
                        : std::string(_("No letter stands for that character")));
  Timer7.SetEnabled(false);
  Timer7.SetEnabled(true);
}

void TForm1::Image1MouseDown(MouseButton, ShiftState, int X, int Y) {
  PlayMove(X, Y);
}

// ---- The keyboard's cell cursor ----

void TForm1::PlaceCursor() {
  const game::Point p = Game.board.Origin(CursorSlot.col, CursorSlot.row);
  cursor.SetBounds(Image1.Left() + p.x, Image1.Top() + p.y, 60, 51);
}

void TForm1::MoveCursor(game::CursorStep step) {
  // Put away by a click, it comes back where it stood; otherwise the arrow steps.
  if (!CursorPutAway || cursor.Visible()) CursorSlot = game::StepCursor(CursorSlot, step);
  CursorPutAway = false;
  PlaceCursor();
  cursor.Show();
}

void TForm1::StickMoved(int key) {
  using namespace platform;
  Timer4.SetEnabled(false);
  StickStep.reset();
  if (key == VK_STICK_CENTRE) return;
  StickStep = key == VK_STICK_UP     ? game::CursorStep::Up
              : key == VK_STICK_DOWN ? game::CursorStep::Down
              : key == VK_STICK_LEFT ? game::CursorStep::Left
                                     : game::CursorStep::Right;
  StepByStick();
  Timer4.SetEnabled(true);
}

void TForm1::StepByStick() {
  // As the arrow keys: during a game, with no panel and no settings screen, between moves.
  if (!StickStep || (Form2 && Form2->Visible()) || Game.state.Busy || mesaj.Visible() ||
      !Game.state.GameInProgress)
    return;
  MoveCursor(*StickStep);
}

void TForm1::Timer4Timer() {
  StepByStick();
}

void TForm1::PlaceRing() {
  // Centred on its button, 4 pixels clear of it all round.
  const platform::TControl& around = RingOnNo ? nope : yes;
  ring.SetBounds(around.Left() - 4, around.Top() - 4, 52, 52);
}

void TForm1::MoveRing() {
  RingOnNo = !RingOnNo;
  PlaceRing();
  ring.Show();
}

void TForm1::PlaceAtCursor() {
  const game::Point p = Game.board.Origin(CursorSlot.col, CursorSlot.row);
  PlayMove(p.x + 30, p.y + 25);  // the cell's middle, where a click would be
}

// ---- The image buttons ----

ImageButton& TForm1::ButtonOf(Button button) {
  return this->*kButtons[std::size_t(button)].button;
}

void TForm1::Press(Button button) {
  ButtonOf(button).Press();
}

TForm1::Situation TForm1::CurrentSituation() const {
  return {Game.state.GameInProgress, mesaj.Visible(), Edit1.Visible(), Form2 && Form2->Visible()};
}

void TForm1::Release(Button button) {
  const bool needs_hidden_panel = kButtons[std::size_t(button)].needs_hidden_panel;
  // What the button would act on. Should it change inside the wait (the game ended, the same
  // command ran again, the panel came or went), this release no longer applies.
  const Situation before = CurrentSituation();
  const bool act = ButtonOf(button).Release([&] {
    return !Game.state.Busy && !(needs_hidden_panel && mesaj.Visible()) &&
           CurrentSituation() == before;
  });
  if (act) Act(button);
}

void TForm1::RunRelease(Button button) {
  Pressed.*kButtons[std::size_t(button)].pressed = true;
  Release(button);
}

void TForm1::Act(Button button) {
  switch (button) {
    case Button::bplay:
      if (Game.state.GameInProgress) {
        ShowMessagePanel(2, kAbortQuestion, false);
      } else {
        CursorSlot = game::kCursorStart;
        CursorPutAway = false;
        Game.StartNewGame();
      }
      break;
    case Button::bhelp:
      OpenHelp();
      break;
    case Button::bexit:
      ExitCommand();
      break;
    case Button::btune:
      // Not modal: the main window's timers and events go on beneath it.
      Form2->Show();
      Application.ProcessMessages();
      break;
    case Button::butonok:
      EnterHighScore();
      HideMessagePanel();
      break;
    case Button::yes:
      Game.AbortGame();
      break;
    case Button::nope:
      HideMessagePanel();  // a running game simply goes on
      break;
  }
}

void TForm1::ExitCommand() {
  if (Game.state.GameInProgress) {
    ShowMessagePanel(2, kAbortQuestion, false);
    return;
  }
  if (SoundOn()) {
    const Situation before = CurrentSituation();
    byebye.Play();
    delay(kFarewellWait);
    // A game started or a message shown while the farewell played keeps the program going.
    if (!(CurrentSituation() == before)) return;
  }
  // Nothing is saved here: the options and the table were written when they changed.
  Application.Terminate();
}

void TForm1::EnterHighScore() {
  std::string name;
  {
    // Entered once, however many ways the session ends and on whichever thread the last
    // words run: the check and the entry are one step, and the last words may have filed it.
    const std::lock_guard hold(SavingLock());
    if (!Edit1.Visible()) return;
    if (Waiting.open) {
      Waiting.open = false;
      // The field takes only what Latin-1 can hold, so the conversion always succeeds.
      name = platform::Utf8ToLatin1(Edit1.Text()).value_or(std::string());
      ::EnterHighScore(Game.state.Score, name);
    }
  }
  Edit1.Hide();
  AfterScoreSave();
  // The next controller's player on this machine is offered it.
  if (!name.empty() && name != program.prefs.LastName) {
    program.prefs.LastName = name;
    SavePrefs();
  }
}

std::string TForm1::PadName() const {
  if (!program.prefs.LastName.empty()) return platform::Latin1ToUtf8(program.prefs.LastName);
  // The last words may be filing a score into the table on another thread.
  const std::string best = [] {
    const std::lock_guard hold(SavingLock());
    return program.highscores.HighNames[0];
  }();
  if (best != "-" && best.find_first_not_of(' ') != std::string::npos)
    return platform::Latin1ToUtf8(best);
  // TRANSLATORS: the name a controller's player is offered at the name panel when no name
  // was entered on this computer and the table is empty; at most 12 Latin-1 characters
  // (a language written otherwise gets the English word).
  const std::string word = _("Player");
  const auto latin1 = platform::Utf8ToLatin1(word);
  return latin1 && !latin1->empty() && latin1->size() <= 12 ? word : "Player";
}

void TForm1::bplayMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::bplay);
}
void TForm1::bplayMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::bplay);
}
void TForm1::bhelpMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::bhelp);
}
void TForm1::bhelpMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::bhelp);
}
void TForm1::bexitMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::bexit);
}
void TForm1::bexitMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::bexit);
}
void TForm1::btuneMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::btune);
}
void TForm1::btuneMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::btune);
}
void TForm1::butonokMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::butonok);
}
void TForm1::butonokMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::butonok);
}
void TForm1::yesMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::yes);
}
void TForm1::yesMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::yes);
}
void TForm1::nopeMouseDown(MouseButton, ShiftState, int, int) {
  Press(Button::nope);
}
void TForm1::nopeMouseUp(MouseButton, ShiftState, int, int) {
  Release(Button::nope);
}

// ---- The keys ----

void TForm1::FormKeyDown(int& Key, ShiftState shift) {
  using namespace platform;
  PadPlaying = IsControllerKey(Key);
  // The stick's moves are kept even while they step nothing: its return to the middle must
  // stop the steps whatever happens meanwhile.
  if (Key >= VK_STICK_UP && Key <= VK_STICK_CENTRE) {
    StickMoved(Key);
    return;
  }
  // The settings screen has the keys while it shows, whichever window the keyboard is at.
  if (Form2 && Form2->Visible()) {
    Form2->FormKeyDown(Key, shift);
    return;
  }
  if (Game.state.Busy) return;
  // Enter and Space are decided once, by the panel, the cursor and the focus ring as they
  // were when the key arrived: with the panel hidden they place at a cursor that shows and
  // are Play otherwise; with it shown they answer it, the ringed answer if a ring shows.
  const bool panel_shown = mesaj.Visible();
  // On the name panel A and Start enter the name in the field as Enter does; B and Back do
  // nothing there. A player with a controller alone keeps the name the field offers, and
  // never files a blank one.
  if (Edit1.Visible() && (Key == VK_PAD_A || Key == VK_PAD_START)) {
    if (Edit1.Text().find_first_not_of(' ') == std::string::npos) Edit1.SetText(PadName());
    int enter = VK_RETURN;
    Edit1KeyDown(enter, shift);
    return;
  }
  // A controller's buttons. A places at the cursor (showing it first where it stands, as
  // there is no Play meaning to keep) and on the panel is Enter; B answers No; Start and
  // Back are Play and Exit, as P and Esc.
  if (Key == VK_PAD_A && !panel_shown) {
    if (!Game.state.GameInProgress) return;
    if (cursor.Visible()) {
      PlaceAtCursor();
    } else {
      PlaceCursor();
      cursor.Show();
    }
    return;
  }
  if (Key == VK_PAD_B) {
    if (panel_shown && yes.Visible() && !butonok.Visible()) RunRelease(Button::nope);
    return;
  }
  if (Key == VK_PAD_A) Key = VK_RETURN;
  if (Key == VK_PAD_START) Key = 'P';
  if (Key == VK_PAD_BACK) Key = VK_ESCAPE;
  const bool confirm = Key == VK_RETURN || Key == VK_SPACE;
  // The keys of the cursor, in the places of a numeric keypad's arrows.
  const std::pair<int, game::CursorStep> steps[] = {
      {VK_UP, game::CursorStep::Up},         {VK_DOWN, game::CursorStep::Down},
      {VK_LEFT, game::CursorStep::Left},     {VK_RIGHT, game::CursorStep::Right},
      {VK_HOME, game::CursorStep::UpLeft},   {VK_END, game::CursorStep::DownLeft},
      {VK_PRIOR, game::CursorStep::UpRight}, {VK_NEXT, game::CursorStep::DownRight},
  };
  const auto step = std::find_if(std::begin(steps), std::end(steps),
                                 [Key](const auto& s) { return s.first == Key; });
  const bool cursor_key = step != std::end(steps);

  // The question alone takes arrows on the panel: the notice has one button, and the name
  // field has the keys to itself.
  const bool question = panel_shown && yes.Visible() && !butonok.Visible();

  if (cursor_key && !panel_shown) {
    if (Game.state.GameInProgress) MoveCursor(step->second);
  } else if ((Key == VK_LEFT || Key == VK_RIGHT) && question) {
    // Two buttons: either arrow goes to the other one, so that every press moves the ring.
    MoveRing();
  } else if (confirm && question && ring.Visible()) {
    RunRelease(RingOnNo ? Button::nope : Button::yes);
  } else if (confirm && !panel_shown && cursor.Visible()) {
    PlaceAtCursor();
  } else if ((Key == VK_ESCAPE || Key == 'X') && !panel_shown) {
    ExitCommand();
  } else if (Key == 'S') {
    records::Toggle(program.options.SoundOn);
    saveini();
  } else if (Key == 'H') {
    RunRelease(Button::bhelp);
  } else if ((Key == 'P' || confirm) && !panel_shown) {
    RunRelease(Button::bplay);
  } else if (confirm && panel_shown) {
    if (butonok.Visible())
      RunRelease(Button::butonok);
    else if (yes.Visible())
      RunRelease(Button::yes);
  } else if (Key == 'T') {
    RunRelease(Button::btune);
  } else if (Key == 'A') {
    records::Toggle(program.options.Animate);
    saveini();
  } else if (Key == 'N') {
    records::Toggle(program.options.ShowNext);
    saveini();
  } else if (Key == 'C') {
    ToggleClearView();
  }
}

void TForm1::SaveWaitingScore() {
  const std::lock_guard hold(SavingLock());
  // A move the display went away under is finished first, without it.
  PlayMoveOutHeadless();
  if (Waiting.open && Waiting.typed) {
    Waiting.open = false;
    ::EnterHighScore(Waiting.score, Waiting.latin1Name, records::kLockWaitMs);  // and the rest
  } else {
    SaveUnsavedScores();
  }
  // What could not be saved waits in the game's file for the next start.
  KeepRecords();
  // A disk that hangs must not keep the program: the writer goes on while the end goes on.
  GameFile.Flush(std::chrono::milliseconds(kKeptGameFlushMs));
}

void TForm1::Edit1KeyDown(int& Key, ShiftState) {
  if (Key != platform::VK_RETURN) return;
  // At once: no click, no moving button and no wait.
  EnterHighScore();
  HideMessagePanel();
  Key = 0;
}

// ---- Options, help and the scrambled texts ----

void TForm1::saveini() {
  SaveOptions();
}

void TForm1::OpenHelp() {
  // A missing page is not looked for: the browser says so itself.
  platform::OpenDocument(program.HelpPage, program.Spawn);
}

std::string TForm1::ame(const std::string& source) {
  return screen::ame(source);
}
