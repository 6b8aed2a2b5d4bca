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

std::atomic<void (*)()> g_last_words{nullptr};

// Xlib calls this once the connection is broken (the server ended or crashed) and ends the
// process when it returns. Nothing may touch the connection again: Xlib's own handler calls
// exit(), whose destructors tear SDL down and wait for replies that never come. So: one
// line, the program's last words (saving what must not be lost, no display), and _exit.
int DisplayWentAway(Display*) {
  static std::atomic_flag said;  // starts clear
  if (said.test_and_set()) {
    // Another thread is saying its last words; it ends the process when done.
    for (;;) pause();
  }
  static const char kLine[] = "calvorin: the display went away\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  if (void (*last_words)() = g_last_words.load()) last_words();
  _exit(1);
}

}  // namespace

void EndOnDisplayLoss() {
  XSetIOErrorHandler(&DisplayWentAway);
}

void SetLastWords(void (*last_words)()) {
  g_last_words.store(last_words);
}

}  // namespace platform
