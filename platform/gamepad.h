// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers through SDL's game-controller layer: the buttons the game uses become keys.
//
// Controllers plugged in before or while the game runs are opened as SDL reports them. The
// layer needs no window, so a test can drive it with SDL's virtual joystick.
#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Gamepads {
 public:
  // Opens SDL's game-controller layer; without it there are simply no controllers.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  bool Ready() const { return ready_; }
  // The key a controller event gives: the D-pad's arrows and VK_PAD_A, VK_PAD_B,
  // VK_PAD_START and VK_PAD_BACK for a press of those buttons, VK_OTHER for any other
  // button; VK_STICK_* when the sticks come to point another way or all back to the middle;
  // 0 for every other event. A controller that arrives is opened, one that leaves is closed.
  //
  // Each controller's left stick is read on its own. The way the sticks point is the way
  // of the one moved last that is held; an idle controller beside a held one changes nothing.
  int Translate(const SDL_Event& e);

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    int x = 0, y = 0;  // the left stick's axes
    int points = 0;    // the VK_STICK_* key it points as, 0 in the middle
  };
  // The way all the sticks point now, the one that moved last first, given as a key when it
  // differs from what was given last; 0 when it does not.
  int StickKey(int moved_id);

  bool ready_ = false;
  int given_ = 0;            // the VK_STICK_* key given last, 0 for the middle
  std::map<int, Pad> open_;  // by joystick instance id
};

}  // namespace platform
