// SPDX-License-Identifier: GPL-3.0-or-later
// The real backend: windows, input and the clock of SDL2.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// Opens the display. On failure (no display, SDL cannot start) gives nothing and says why, in
// the player's language, with SDL's own reason after it on a second line "calvorin: SDL: ...".
// window_class, when given, is the class of every window (WM_CLASS on X11, the app id on
// Wayland), by which a dock ties the windows to the menu entry that names it; a class the
// environment sets for SDL wins.
std::unique_ptr<Backend> CreateSdlBackend(std::string& error, const char* window_class = nullptr);

}  // namespace platform
