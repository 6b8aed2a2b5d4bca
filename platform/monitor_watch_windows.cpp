// SPDX-License-Identifier: GPL-3.0-or-later
// Windows tells SDL of a monitor's change itself (WM_DISPLAYCHANGE): no watch of our own.
#include "platform/monitor_watch.h"

namespace platform {

std::unique_ptr<MonitorWatch> MonitorWatch::Start(std::function<void()>) {
  return nullptr;
}

}  // namespace platform
