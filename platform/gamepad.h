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
  // button; VK_STICK_* when the left stick comes to point another way or back to the
  // middle; 0 for every other event. A controller that arrives is opened, one that leaves
  // is closed.
  int Translate(const SDL_Event& e);

 private:
  bool ready_ = false;
  int stick_x_ = 0, stick_y_ = 0;
  int stick_ = 0;                             // the VK_STICK_* key it points as, 0 in the middle
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace platform
