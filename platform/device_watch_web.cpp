// SPDX-License-Identifier: GPL-3.0-or-later
// The browser has no device nodes to watch, and the page takes no controllers.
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
