// SPDX-License-Identifier: GPL-3.0-or-later
// The monitors of an X display through RandR: read on a connection of the game's thread,
// watched on a thread with a connection of its own (an Xlib connection belongs to one
// thread).
#include "platform/monitor_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

namespace platform {

namespace {

// RandR 1.5 tells monitors (XRRGetMonitors); an older server is left to SDL.
bool HasMonitors(Display* dpy, int* event_base) {
  int error_base = 0, major = 0, minor = 0;
  return XRRQueryExtension(dpy, event_base, &error_base) && XRRQueryVersion(dpy, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 5));
}

// The desktop's work area (_NET_WORKAREA of the current desktop), if the window manager
// sets one.
std::optional<Rect> WorkArea(Display* dpy, Window root) {
  // Property data of format 32 arrives from Xlib as an array of long, even where a long has 64
  // bits, hence the cast. Looking the atom up with True creates nothing, so a name no client has
  // used yet gives None and an empty list.
  const auto cardinals = [&](const char* name) {
    std::vector<long> values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom != None &&
        XGetWindowProperty(dpy, root, atom, 0, 1024, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && data)
      values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return values;
  };
  const std::vector<long> areas = cardinals("_NET_WORKAREA");
  const std::vector<long> desktop = cardinals("_NET_CURRENT_DESKTOP");
  // Four numbers (x, y, width, height) for each desktop: desktop 2 starts at index 8 and needs at
  // least 12 values. When the list is shorter, the first desktop's area serves.
  std::size_t at = desktop.empty() ? 0 : std::size_t(desktop[0]) * 4;
  if (at + 4 > areas.size()) at = 0;
  if (areas.size() < 4) return std::nullopt;
  return Rect{int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3])};
}

// Owns both connections. The game's thread touches watcher_ only before the thread starts and
// after it is joined.
class X11MonitorWatch : public MonitorWatch {
 public:
  X11MonitorWatch(Display* reader, int event_base, std::function<void()> changed)
      : reader_(reader), event_base_(event_base), changed_(std::move(changed)) {}

  // On false the destructor still cleans up whatever was opened.
  bool Begin() {
    watcher_ = XOpenDisplay(nullptr);
    if (!watcher_ || pipe2(stop_, O_CLOEXEC) != 0) return false;
    const Window root = DefaultRootWindow(watcher_);
    XRRSelectInput(watcher_, root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    // The work area changes with a panel's size, or when a monitor goes.
    XSelectInput(watcher_, root, PropertyChangeMask);
    // Created if absent, so that a window manager starting later is matched too.
    workarea_ = XInternAtom(watcher_, "_NET_WORKAREA", False);
    // The thread polls the socket before it makes any Xlib call, so the requests must be sent
    // here.
    XFlush(watcher_);
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  ~X11MonitorWatch() override {
    if (thread_.joinable()) {
      const char stop = 'q';
      // The byte wakes the thread from its endless poll; only after the join may the pipe and the
      // connections be closed.
      while (write(stop_[1], &stop, 1) != 1 && errno == EINTR) {
      }
      thread_.join();
    }
    for (int fd : stop_)
      if (fd >= 0) close(fd);
    if (watcher_) XCloseDisplay(watcher_);
    if (reader_) XCloseDisplay(reader_);
  }

  std::vector<Monitor> Read() override {
    std::vector<Monitor> monitors;
    const Window root = DefaultRootWindow(reader_);
    int n = 0;
    XRRMonitorInfo* info = XRRGetMonitors(reader_, root, True, &n);
    const std::optional<Rect> work = WorkArea(reader_, root);
    for (int i = 0; info && i < n; ++i) {
      const Rect bounds{info[i].x, info[i].y, info[i].width, info[i].height};
      if (bounds.Empty()) continue;
      // With monitors of 1920x1080 side by side and a work area of 3840x1040 at 0,0, each keeps
      // 1920x1040. A monitor wholly outside the work area counts in full.
      Rect on = work ? Intersect(bounds, *work) : bounds;
      if (on.Empty()) on = bounds;
      char* name = info[i].name != None ? XGetAtomName(reader_, info[i].name) : nullptr;
      monitors.push_back({bounds, on, name ? name : ""});
      if (name) XFree(name);
    }
    if (info) XRRFreeMonitors(info);
    return monitors;
  }

 private:
  void Run() {
    pthread_setname_np(pthread_self(), "calvorin-screens");
    for (;;) {
      pollfd p[2] = {{ConnectionNumber(watcher_), POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      bool changed = false;
      // Xlib may read several events into its own queue at once, where poll cannot see them, so
      // the queue is emptied before the next wait.
      while (XPending(watcher_) > 0) {
        XEvent e;
        XNextEvent(watcher_, &e);
        if (e.type == event_base_ + RRScreenChangeNotify) {
          XRRUpdateConfiguration(&e);
          changed = true;
        } else if (e.type == event_base_ + RRNotify) {
          changed = true;
        } else if (e.type == PropertyNotify && e.xproperty.atom == workarea_) {
          changed = true;
        }
      }
      // One call for the whole batch. It runs on this thread, so the callback must not destroy the
      // watch, whose destructor joins it.
      if (changed) changed_();
    }
  }

  Display* reader_ = nullptr;
  Display* watcher_ = nullptr;
  // The server assigns RandR's event numbers, so the number asked for on the reader connection
  // holds for the watcher too.
  int event_base_ = 0;
  Atom workarea_ = None;
  int stop_[2] = {-1, -1};
  std::function<void()> changed_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<MonitorWatch> MonitorWatch::Start(std::function<void()> changed) {
  Display* reader = XOpenDisplay(nullptr);
  if (!reader) return nullptr;
  int event_base = 0;
  if (!HasMonitors(reader, &event_base)) {
    XCloseDisplay(reader);
    return nullptr;
  }
  // From here the watch owns reader, and a failed Begin closes it as well.
  auto watch = std::make_unique<X11MonitorWatch>(reader, event_base, std::move(changed));
  if (!watch->Begin()) return nullptr;
  return watch;
}

}  // namespace platform
