// SPDX-License-Identifier: GPL-3.0-or-later
// X11 scales no window by its monitor's density: a window keeps its pixels everywhere.
#include "platform/dpi.h"

namespace platform {

void FollowMonitorDensity(SDL_Window*) {}
void FollowWindowDensity(void*, SDL_Window*) {}

}  // namespace platform
