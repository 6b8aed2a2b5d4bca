// SPDX-License-Identifier: GPL-3.0-or-later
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
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad.controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int Gamepads::StickKey(int moved_id) {
  int now = 0;
  if (auto it = open_.find(moved_id); it != open_.end()) now = it->second.points;
  for (const auto& [id, pad] : open_)
    if (!now) now = pad.points;
  if (now == given_) return 0;
  given_ = now;
  return now ? now : VK_STICK_CENTRE;
}

int Gamepads::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].controller = c;
      return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second.controller);
        open_.erase(it);
        // A stick held as its controller left lets go.
        return StickKey(-1);
      }
      return 0;
    case SDL_CONTROLLERAXISMOTION: {
      auto it = open_.find(e.caxis.which);
      if (it == open_.end()) return 0;
      Pad& pad = it->second;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad.x = e.caxis.value;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad.y = e.caxis.value;
      else
        return 0;
      // It leaves the middle past a half push and comes back inside a third, so that a
      // stick held near the edge of its dead zone does not flicker.
      const int x = std::abs(pad.x), y = std::abs(pad.y), most = std::max(x, y);
      int now = pad.points;
      if (most >= 16384)
        now = x > y ? (pad.x > 0 ? VK_STICK_RIGHT : VK_STICK_LEFT)
                    : (pad.y > 0 ? VK_STICK_DOWN : VK_STICK_UP);
      else if (most < 10923)
        now = 0;
      if (now == pad.points) return 0;
      pad.points = now;
      return StickKey(it->first);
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
