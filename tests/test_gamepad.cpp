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

TEST_F(Gamepad, BClosesTheSettingsScreen) {
  Key('T');
  Settle();
  ASSERT_TRUE(Form2->Visible());
  Button(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Form2->Visible());
}

}  // namespace
