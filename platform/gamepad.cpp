// Game controllers: opened as they arrive, their buttons turned into the game's keys.
#include "platform/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/keys.h"

namespace platform {

Gamepads::Gamepads() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int Gamepads::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      return 0;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick_x_ = e.caxis.value;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick_y_ = e.caxis.value;
      else
        return 0;
      // It leaves the middle past a half push and comes back inside a third, so that a
      // stick held near the edge of its dead zone does not flicker.
      const int x = std::abs(stick_x_), y = std::abs(stick_y_), most = std::max(x, y);
      int now = stick_;
      if (most >= 16384)
        now = x > y ? (stick_x_ > 0 ? VK_STICK_RIGHT : VK_STICK_LEFT)
                    : (stick_y_ > 0 ? VK_STICK_DOWN : VK_STICK_UP);
      else if (most < 10923)
        now = 0;
      if (now == stick_) return 0;
      stick_ = now;
      return now ? now : VK_STICK_CENTRE;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          return VK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          return VK_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          return VK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          return VK_RIGHT;
        case SDL_CONTROLLER_BUTTON_A:
          return VK_PAD_A;
        case SDL_CONTROLLER_BUTTON_B:
          return VK_PAD_B;
        case SDL_CONTROLLER_BUTTON_START:
          return VK_PAD_START;
        case SDL_CONTROLLER_BUTTON_BACK:
          return VK_PAD_BACK;
        default:
          return VK_OTHER;
      }
    default:
      return 0;
  }
}

}  // namespace platform
