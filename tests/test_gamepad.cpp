// A game controller, played through SDL's virtual joystick: its presses reach the main window
// as the game's keys, on the headless backend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "commands_app.h"
#include "platform/gamepad.h"
#include "platform/keys.h"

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
    if (stick) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
      SDL_JoystickClose(stick);
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    pads.reset();
    CommandsApp::TearDown();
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

  // The left stick to (x, y), full scale 32767; nothing waits.
  void Stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
    Pump();
  }

  std::unique_ptr<platform::Gamepads> pads;
  SDL_Joystick* stick = nullptr;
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

}  // namespace
