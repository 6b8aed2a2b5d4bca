// SPDX-License-Identifier: GPL-3.0-or-later
// Watches a folder of device nodes (/dev/input) for new ones, so that SDL's controller layer
// need not stay up with no controller attached: while it is up, SDL wakes the event loop
// every 3 s to look for controllers, and an idle game should use no processor time at all.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class DeviceWatch {
 public:
  // Calls on_new (on the watch's own thread) a short while after a node appears in folder
  // or changes its permissions, as udev sets them just after the node appears; several
  // changes close together give one call. Without inotify or the folder, watches nothing.
  DeviceWatch(std::string folder, std::function<void()> on_new);
  // The same for a node in any of the folders that are there: one thread for them all.
  DeviceWatch(const std::vector<std::string>& folders, std::function<void()> on_new);
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  bool Watching() const { return thread_.joinable(); }
  // Whether the controller layer needs a watch to come up again for a new controller. Where
  // it does not (Windows, whose device notices SDL takes itself), the layer stays up.
  static bool Needed();

  // How long after the first change the call comes: udev has set the node up by then.
  static constexpr int kSettleMs = 300;

 private:
  void Run();

  std::function<void()> on_new_;
  [[maybe_unused]] int inotify_ = -1;  // unused where nothing is watched
  [[maybe_unused]] int stop_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace platform
