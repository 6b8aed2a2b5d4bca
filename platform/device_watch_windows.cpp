// SPDX-License-Identifier: GPL-3.0-or-later
// Windows tells SDL of a new controller or sound device itself, so nothing is watched and
// the controller layer stays up.
#include "platform/device_watch.h"

namespace platform {

DeviceWatch::DeviceWatch(std::string, std::function<void()>) {}

DeviceWatch::DeviceWatch(const std::vector<std::string>&, std::function<void()>) {}

DeviceWatch::~DeviceWatch() = default;

bool DeviceWatch::Needed() {
  return false;
}

void DeviceWatch::Run() {}

}  // namespace platform
