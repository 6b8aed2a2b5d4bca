// What we ask of Xlib directly; apart, because Xlib's macros clash with our names.
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

namespace platform {

int XDefaultDepth() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 0;
  const int depth = DefaultDepth(dpy, DefaultScreen(dpy));
  XCloseDisplay(dpy);
  return depth;
}

namespace {

// Xlib calls this once the connection is broken (the server ended or crashed) and ends the
// process when it returns. Nothing may touch the connection again: Xlib's own handler calls
// exit(), whose destructors tear SDL down and wait for replies that never come. So: one
// line and _exit, with only async-signal-safe calls, since any thread may get here.
int DisplayWentAway(Display*) {
  static std::atomic_flag said;  // starts clear
  if (!said.test_and_set()) {
    static const char kLine[] = "calvorin: the display went away\n";
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  }
  _exit(1);
}

}  // namespace

void EndOnDisplayLoss() {
  XSetIOErrorHandler(&DisplayWentAway);
}

}  // namespace platform
