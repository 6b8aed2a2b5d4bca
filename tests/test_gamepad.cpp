// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller, played through SDL's virtual joystick: its presses reach the main window
// as the game's keys, on the headless backend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "commands_app.h"
#include "game/cursor.h"
#include "platform/gamepad.h"
#include "platform/keys.h"
#include "platform/sdl.h"
#include "platform/system.h"

namespace {

constexpr const char* kQuestion = "Game in progress...Abort?";

class Gamepad : public CommandsApp {
 protected:
  void SetUp() override {
    CommandsApp::SetUp();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pads = std::make_unique<platform::Gamepads>();
    ASSERT_TRUE(pads->Ready()) << SDL_GetError();
    // Plugged in while the game runs: the controller is opened as SDL reports it.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    Pump();
  }
  void TearDown() override {
    for (SDL_Joystick* s : {stick, second})
      if (s) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(s);
        SDL_JoystickClose(s);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
          if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
      }
    pads.reset();
    CommandsApp::TearDown();
  }
  // A second controller plugged in beside the first.
  void PlugSecond() {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    second = SDL_JoystickOpen(index);
    ASSERT_NE(second, nullptr);
    Pump();
  }
  // What SDL reports goes through the controllers' layer; what it makes a key, the main
  // window gets, as the real backend hands it on.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (const int key = pads->Translate(e)) {
        backend->KeyDown(*Form1, key);
        ++keys;
      }
  }
  void Button(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(stick, b, 1);
    Pump();
    SDL_JoystickSetVirtualButton(stick, b, 0);
    Pump();
    Settle();
  }

  // A press and release with nothing waited for but the press's own handling.
  void Tap(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(stick, b, 1);
    Pump();
    SDL_JoystickSetVirtualButton(stick, b, 0);
    Pump();
    RunFor(1);
  }

  // The left stick to (x, y), full scale 32767; nothing waits.
  void Stick(int x, int y, SDL_Joystick* pad = nullptr) {
    SDL_JoystickSetVirtualAxis(pad ? pad : stick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
    SDL_JoystickSetVirtualAxis(pad ? pad : stick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
    Pump();
  }

  // Lets virtual time pass until no sequence runs.
  void WaitIdle() {
    RunFor(1);
    for (int waited = 0; Form1->Game.state.Busy && waited < 60000; waited += 20) RunFor(20);
    ASSERT_FALSE(Form1->Game.state.Busy);
  }

  std::unique_ptr<platform::Gamepads> pads;
  SDL_Joystick* stick = nullptr;
  SDL_Joystick* second = nullptr;
  int keys = 0;
};

TEST_F(Gamepad, StartDPadABackAndBPlayAGameAndAnswer) {
  Button(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Form1->Game.state.GameInProgress) << "Start is Play";
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r)
      if (game::IsFieldSlot(c, r)) Form1->Game.board.At(c, r) = game::EmptyCell;

  Button(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_TRUE(Form1->cursor.Visible());
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 7}));
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{6, 6}));
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 7}));
  const std::uint8_t piece = Form1->Game.queue.CurrentPiece;
  Button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Form1->Game.state.PlayerMoves, 1) << "A places at the cursor";
  EXPECT_EQ(Form1->Game.board.At(5, 7), piece);

  Button(SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_TRUE(PanelShown()) << "Back is Exit, which asks during a game";
  EXPECT_EQ(PanelText(), kQuestion);
  Button(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(PanelShown()) << "B answers No";
  EXPECT_TRUE(Form1->Game.state.GameInProgress);

  Button(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(PanelText(), kQuestion) << "Start during a game asks too";
  Button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(Form1->Game.state.GameInProgress) << "A answers Yes";
  EXPECT_TRUE(PanelShown()) << "the end of the game";
  Button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(PanelShown()) << "A is OK";
  EXPECT_GE(keys, 11);
}

TEST_F(Gamepad, AWithTheCursorHiddenShowsItAndPlacesNothing) {
  Button(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Form1->Game.state.GameInProgress);
  Button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Form1->cursor.Visible());
  EXPECT_EQ(Form1->CursorSlot, game::kCursorStart);
  EXPECT_EQ(Form1->Game.state.PlayerMoves, 0);
  EXPECT_FALSE(PanelShown()) << "not Play, which would ask";
}

// Held, the stick steps the cursor at once and then every 180 ms; back in the middle it stops.
TEST_F(Gamepad, TheHeldStickStepsAtASteadyPace) {
  Button(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Form1->Game.state.GameInProgress);
  Stick(0, -32767);  // up
  RunFor(1);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 7})) << "the first step at once";
  EXPECT_TRUE(Form1->cursor.Visible());
  RunFor(178);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 7}));
  RunFor(1);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 5})) << "the next 180 ms later";
  Stick(-3000, -20000);  // still up, a little aside: no new step
  RunFor(179);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 5}));
  RunFor(1);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 3})) << "the pace unchanged";
  Stick(0, -12000);  // eased inside the half push, not yet inside the third: still held
  RunFor(180);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 1}));
  Stick(0, 0);
  Stick(32767, 0);  // right, from the middle: a step at once
  RunFor(1);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{6, 2}));
  Stick(0, 0);
  RunFor(2000);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{6, 2})) << "back in the middle, no more steps";
  // Under the panel it steps nothing, and its return to the middle still stops it.
  Button(SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_TRUE(PanelShown());
  Stick(0, 32767);
  RunFor(1000);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{6, 2}));
  Stick(0, 0);
  Button(SDL_CONTROLLER_BUTTON_B);
  RunFor(1000);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{6, 2}));
}

// Buttons the game gives no meaning of their own are presses too: they skip the intro.
TEST_F(Gamepad, AnyButtonSkipsTheIntro) {
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                     SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_A}) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(b));
    Start();
    RunFor(1000);
    SDL_JoystickSetVirtualButton(stick, b, 1);
    Pump();
    platform::Application.ProcessMessages();
    EXPECT_FALSE(Form1->Game.state.Busy) << "the board is ready at the press";
    SDL_JoystickSetVirtualButton(stick, b, 0);
    Pump();
  }
}

TEST_F(Gamepad, BClosesTheSettingsScreen) {
  Key('T');
  Settle();
  ASSERT_TRUE(Form2->Visible());
  Button(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Form2->Visible());
}

// The stick is held while something takes the game's keys away and let go before it goes:
// whatever had the keys at the release, no step of the cursor follows once play is back.
TEST_F(Gamepad, AStickLetGoWhileSomethingElseShowsStepsNoMore) {
  struct Case {
    const char* what;
    std::function<void()> bring_up, put_away;
  };
  // The last free cell filled: the game ends, with a name asked for when it scored.
  auto end_game = [&](std::int32_t score) {
    GameWithOneFreeCell({1, 1});
    Form1->Game.state.Score = score;
    Stick(0, 32767);  // down, held from here on
    ClickCell(1, 1);
    WaitIdle();
    ASSERT_FALSE(Form1->Game.state.GameInProgress);
  };
  auto new_game = [&] {
    Tap(SDL_CONTROLLER_BUTTON_START);
    WaitIdle();
    ASSERT_TRUE(Form1->Game.state.GameInProgress);
  };
  const Case cases[] = {
      {"the name panel",
       [&] {
         end_game(500);
         ASSERT_TRUE(Form1->Edit1.Visible());
       },
       [&] {
         Key(platform::VK_RETURN);
         new_game();
       }},
      {"a message",
       [&] {
         Tap(SDL_CONTROLLER_BUTTON_START);
         WaitIdle();
         Stick(0, 32767);
         Tap(SDL_CONTROLLER_BUTTON_BACK);
         ASSERT_TRUE(PanelShown());
       },
       [&] { Tap(SDL_CONTROLLER_BUTTON_B); }},
      {"the settings window",
       [&] {
         Tap(SDL_CONTROLLER_BUTTON_START);
         WaitIdle();
         Stick(0, 32767);
         Key('T');
         RunFor(1);
         ASSERT_TRUE(Form2->Visible());
       },
       [&] { Tap(SDL_CONTROLLER_BUTTON_B); }},
      {"the game's end", [&] { end_game(0); },
       [&] {
         Tap(SDL_CONTROLLER_BUTTON_A);
         new_game();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.bring_up();
    if (HasFatalFailure()) return;
    Stick(0, 0);
    c.put_away();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(PanelShown());
    ASSERT_FALSE(Form2->Visible());
    const game::Slot at = Form1->CursorSlot;
    const bool shown = Form1->cursor.Visible();
    RunFor(1000);
    EXPECT_EQ(Form1->CursorSlot, at);
    EXPECT_EQ(Form1->cursor.Visible(), shown);
  }
}

TEST_F(Gamepad, OnTheNamePanelAAndStartEnterTheNameAndBAndBackDoNothing) {
  struct Case {
    SDL_GameControllerButton button;
    bool enters;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, true},
                        {SDL_CONTROLLER_BUTTON_START, true},
                        {SDL_CONTROLLER_BUTTON_B, false},
                        {SDL_CONTROLLER_BUTTON_BACK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    Fresh();
    GameWithOneFreeCell({1, 1});
    Form1->Game.state.Score = 500;
    ClickCell(1, 1);
    WaitIdle();
    ASSERT_TRUE(Form1->Edit1.Visible());
    Form1->Edit1.SetText("Pat");
    Tap(c.button);
    EXPECT_EQ(PanelShown(), !c.enters);
    EXPECT_FALSE(Form1->Game.state.GameInProgress) << "no new game from the panel";
    const records::HighScoreTable table = records::LoadHighScores(dir.Dir());
    EXPECT_EQ(table.HighScores[0], c.enters ? 500 : 0);
    EXPECT_EQ(table.HighNames[0], c.enters ? "Pat" : "-");
  }
}

// The name a controller's player is offered and files: the last name entered on this
// machine, else the best in the table, else "Player". A game ended by the mouse offers the
// best name as it always did. A never files a blank name; whatever is filed is the next
// controller player's offer.
TEST_F(Gamepad, TheNamePanelOffersAControllersPlayerANameOfThisMachine) {
  struct Case {
    const char* what;
    std::string last_name, best;  // in calvorin.prefs and the table ("-": none)
    bool by_pad;                  // the last piece placed by A, else by a click
    const char* typed;            // what the field is left holding before A, if anything
    std::string offered, filed;
  };
  const Case cases[] = {
      {"the last name entered", "Ana", "Bob", true, nullptr, "Ana", "Ana"},
      {"the best in the table", "", "Bob", true, nullptr, "Bob", "Bob"},
      {"neither", "", "-", true, nullptr, "Player", "Player"},
      {"by a click: the best, as always", "Ana", "Bob", false, nullptr, "Bob", "Bob"},
      {"by a click, an empty table: the field's text", "Ana", "-", false, nullptr, "", "Ana"},
      {"a field left blank", "", "Bob", true, "  ", "Bob", "Bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.last_name.empty())
      WriteFile(records::kPrefsFile, "clear_view=0\nname=" + c.last_name + "\n");
    else
      std::filesystem::remove(dir.Path(records::kPrefsFile));
    Fresh({1, 1, 1}, true);
    std::filesystem::remove(dir.Path(records::kHighScoreFile));
    program.highscores = program.StoredHighScores = {};
    if (c.best != "-") {
      program.highscores.HighNames[0] = program.StoredHighScores.HighNames[0] = c.best;
      program.highscores.HighScores[0] = program.StoredHighScores.HighScores[0] = 900;
    }
    GameWithOneFreeCell({5, 9});
    Form1->Game.state.Score = 500;
    if (c.by_pad) {
      ASSERT_EQ(Form1->CursorSlot, (game::Slot{5, 9})) << "the cursor waits on the middle cell";
      Tap(SDL_CONTROLLER_BUTTON_A);  // shows the cursor
      Tap(SDL_CONTROLLER_BUTTON_A);  // places there
    } else {
      ClickCell(5, 9);
    }
    WaitIdle();
    ASSERT_TRUE(Form1->Edit1.Visible());
    EXPECT_EQ(Form1->Edit1.Text(), c.offered);
    if (c.typed) Form1->Edit1.SetText(c.typed);
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(Form1->Edit1.Visible());
    const records::HighScoreTable table = records::LoadHighScores(dir.Dir());
    // The table is entered as its file holds it, which has no Bob: the score is first.
    EXPECT_EQ(table.HighScores[0], 500);
    EXPECT_EQ(table.HighNames[0], c.filed);
    EXPECT_NE(File(records::kPrefsFile).find("name=" + c.filed + "\n"), std::string::npos)
        << File(records::kPrefsFile);
  }
}

TEST_F(Gamepad, AnIdleControllerBesideAHeldOneStopsNothing) {
  PlugSecond();
  Button(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Form1->Game.state.GameInProgress);
  Stick(0, 32767);  // down, from the middle cell
  RunFor(1);
  ASSERT_EQ(Form1->CursorSlot, (game::Slot{5, 11}));
  Stick(-1500, 2000, second);  // drift well inside the other stick's dead zone
  RunFor(180);
  Stick(900, -700, second);
  RunFor(180);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 15})) << "the held stick went on stepping";
  // Pushed too, the second leads; let go, the first one, still held, leads again.
  Stick(0, -32767, second);
  RunFor(1);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 13}));
  Stick(0, 0, second);
  RunFor(1);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 15}));
  Stick(0, 0);
  RunFor(1000);
  EXPECT_EQ(Form1->CursorSlot, (game::Slot{5, 15})) << "both in the middle, no more steps";
}

// A whole game with nothing but a controller: Start, the D-pad to each chosen free cell, A to
// place there; at the end A enters the name the panel offers, and Start begins the next game.
TEST_F(Gamepad, APadAloneFinishesAGameAndEntersTheTable) {
  records::EnterScore(program.highscores, 1, "Pad");
  ASSERT_TRUE(records::SaveHighScores(program.highscores, dir.Dir()));
  Tap(SDL_CONTROLLER_BUTTON_START);
  WaitIdle();
  ASSERT_TRUE(Form1->Game.state.GameInProgress);
  // The field's colours come from the clock, and a game may end without a line: a score to
  // start from makes sure this one enters the table.
  Form1->Game.state.Score = 10;
  const game::CursorStep ways[] = {game::CursorStep::Up, game::CursorStep::Down,
                                   game::CursorStep::Left, game::CursorStep::Right};
  const SDL_GameControllerButton dpad[] = {
      SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  for (int moves = 0; Form1->Game.state.GameInProgress; ++moves) {
    ASSERT_LT(moves, 200) << "the game does not end";
    // The nearest free cell by D-pad presses, breadth first from the cursor.
    struct Reached {
      game::Slot from;
      int press;
    };
    std::map<std::pair<int, int>, Reached> reached;
    const game::Slot start = Form1->CursorSlot;
    std::deque<game::Slot> todo{start};
    reached[{start.col, start.row}] = {start, -1};
    std::optional<game::Slot> target;
    while (!todo.empty() && !target) {
      const game::Slot at = todo.front();
      todo.pop_front();
      if (Form1->Game.board.At(at.col, at.row) == game::EmptyCell) target = at;
      for (int w = 0; w < 4; ++w) {
        const game::Slot next = game::StepCursor(at, ways[w]);
        if (reached.emplace(std::pair{next.col, next.row}, Reached{at, w}).second)
          todo.push_back(next);
      }
    }
    ASSERT_TRUE(target) << "no free cell on a field in play";
    std::vector<int> presses;
    for (game::Slot at = *target; !(at == start);) {
      const Reached& r = reached.at({at.col, at.row});
      presses.insert(presses.begin(), r.press);
      at = r.from;
    }
    for (int w : presses) Tap(dpad[w]);
    if (!Form1->cursor.Visible()) Tap(SDL_CONTROLLER_BUTTON_A);  // shows it where it stands
    ASSERT_EQ(Form1->CursorSlot, *target);
    const int before = Form1->Game.state.PlayerMoves;
    Tap(SDL_CONTROLLER_BUTTON_A);
    WaitIdle();
    ASSERT_EQ(Form1->Game.state.PlayerMoves, before + 1) << "A placed nothing";
  }
  const std::int32_t score = Form1->Game.state.Score;
  ASSERT_GT(score, 1) << "a game that scores makes the table";
  RunFor(1000);
  ASSERT_TRUE(Form1->Edit1.Visible()) << "the name panel";
  EXPECT_EQ(Form1->Edit1.Text(), "Pad") << "the best player's name offered";
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(PanelShown()) << "A passes the name panel";
  const records::HighScoreTable table = records::LoadHighScores(dir.Dir());
  EXPECT_EQ(table.HighScores[0], score);
  EXPECT_EQ(table.HighNames[0], "Pad");
  Tap(SDL_CONTROLLER_BUTTON_START);
  WaitIdle();
  EXPECT_TRUE(Form1->Game.state.GameInProgress) << "and Start goes on to the next game";
}

// The real backend on SDL's dummy video driver: a key and then a controller's press, taken
// in one frame, each come out as themselves, nothing of the key carried over to the press.
TEST(ControllerEvents, AKeyAndThenAButtonInOneFrameEachActAsThemselves) {
  struct Window : platform::TForm {
    Window() : TForm("controller events") { ClientWidth = ClientHeight = 64; }
  };
  platform::sys::SetEnvironment("SDL_VIDEODRIVER", "dummy");
  // Plugged in before the game starts, so that its controller layer is up from the start.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  std::string error;
  auto opened = platform::CreateSdlBackend(error);
  ASSERT_TRUE(opened) << error;
  platform::Backend& backend = *opened;
  platform::Application.Initialize(std::move(opened));
  Window* window = nullptr;
  platform::Application.CreateForm(window);
  window->Show();
  SDL_Window* sdl_window = nullptr;
  for (Uint32 id = 1; id < 256 && !sdl_window; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && window->Caption == SDL_GetWindowTitle(w))
      sdl_window = w;
  ASSERT_NE(sdl_window, nullptr);
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  platform::InputEvent e;
  while (backend.PollEvent(e)) {
  }

  struct Case {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    bool repeat;
    int key;
  };
  const Case cases[] = {
      {"a command letter", SDLK_s, SDL_SCANCODE_S, false, 'S'},
      {"a held key's repeat", SDLK_LEFT, SDL_SCANCODE_LEFT, true, platform::VK_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(sdl_window);
    key.key.state = SDL_PRESSED;
    key.key.repeat = c.repeat;
    key.key.keysym.sym = c.sym;
    key.key.keysym.scancode = c.scancode;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    std::vector<platform::InputEvent> got;
    while (backend.PollEvent(e)) got.push_back(e);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(platform::CommandKey(got[0].key, got[0].us_letter), c.key);
    EXPECT_EQ(got[0].repeat, c.repeat);
    EXPECT_EQ(got[1].kind, platform::InputEvent::Kind::KeyDown);
    EXPECT_EQ(platform::CommandKey(got[1].key, got[1].us_letter), platform::VK_UP);
    EXPECT_FALSE(got[1].repeat) << "a press is never a repeat";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    while (backend.PollEvent(e)) {
    }
  }
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  platform::Application.Shutdown();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
