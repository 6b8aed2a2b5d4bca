// SPDX-License-Identifier: GPL-3.0-or-later
// The monitors as the window system tells them while the game runs. SDL reads its list of
// displays once, and under X11 gives no event when a monitor is switched off or on (an
// output or a CRTC changed through RandR): a window left on a monitor that went away would
// stay out of reach, and a place remembered from the old list would be wrong. So the
// platform watches RandR itself, on a connection of its own, and reads the monitors again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/backend.h"

namespace platform {

class MonitorWatch {
 public:
  // Watches the display (DISPLAY) for a change of its monitors or of the desktop's work
  // area, calling changed on a thread of the watch's own at each. Null where there is no
  // such watch: another window system, or an X server without RandR 1.5.
  static std::unique_ptr<MonitorWatch> Start(std::function<void()> changed);
  virtual ~MonitorWatch() = default;
  // The monitors as they are now, each with the part of the desktop's work area on it (all
  // of it without one), in the root window's coordinates; empty when they cannot be read.
  // Called on one thread (the game's).
  virtual std::vector<Monitor> Read() = 0;
};

}  // namespace platform
