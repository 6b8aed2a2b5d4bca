// SPDX-License-Identifier: GPL-3.0-or-later
// The watch blocks in poll() on inotify and on a pipe that stops it: no wakeups while
// nothing changes.
#include "platform/device_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Reads whatever is there, without waiting.
void Drain(int fd) {
  char buffer[4096];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

DeviceWatch::DeviceWatch(std::string folder, std::function<void()> on_new)
    : DeviceWatch(std::vector<std::string>{std::move(folder)}, std::move(on_new)) {}

DeviceWatch::DeviceWatch(const std::vector<std::string>& folders, std::function<void()> on_new)
    : on_new_(std::move(on_new)) {
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  int watched = 0;
  for (const std::string& folder : folders)
    watched +=
        inotify_add_watch(inotify_, folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO) >= 0;
  if (watched == 0 || pipe2(stop_, O_CLOEXEC) != 0) {
    close(inotify_);
    inotify_ = -1;
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

bool DeviceWatch::Needed() {
  return true;
}

DeviceWatch::~DeviceWatch() {
  if (thread_.joinable()) {
    const char b = 'q';
    while (write(stop_[1], &b, 1) != 1 && errno == EINTR) {
    }
    thread_.join();
  }
  for (int fd : {inotify_, stop_[0], stop_[1]})
    if (fd >= 0) close(fd);
}

void DeviceWatch::Run() {
  pollfd fds[2] = {{stop_[0], POLLIN, 0}, {inotify_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    if (!(fds[1].revents & POLLIN)) continue;
    // Let the burst of one plug-in (the node, then its permissions) pass, then call once.
    if (poll(fds, 1, kSettleMs) > 0) return;
    Drain(inotify_);
    on_new_();
  }
}

}  // namespace platform
