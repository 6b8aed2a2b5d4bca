// What we ask of Xlib directly; apart, because Xlib's macros clash with our names.
#include "platform/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/session.h"

namespace platform {

int XDefaultDepth() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 0;
  const int depth = DefaultDepth(dpy, DefaultScreen(dpy));
  XCloseDisplay(dpy);
  return depth;
}

namespace {

// Says one line, the program's last words (saving what must not be lost, no display) and
// ends the process. Nothing may touch the connection again: Xlib's own handlers call exit(),
// whose destructors tear SDL down and wait for replies that may never come.
[[noreturn]] void EndWith(const char* line, std::size_t length) {
  static std::atomic_flag said;  // starts clear
  if (said.test_and_set()) {
    // Another thread is saying its last words; it ends the process when done.
    for (;;) pause();
  }
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line, length);
  SayLastWords();
  _exit(1);
}

// Xlib calls this once the connection is broken (the server ended or crashed) and ends the
// process when it returns.
int DisplayWentAway(Display*) {
  static const char kLine[] = "calvorin: the display went away\n";
  EndWith(kLine, sizeof kLine - 1);
}

// Any error the server reports and no part of SDL expected (SDL sets its own handler around
// the requests that may fail): Xlib's default prints it and exits, losing the waiting score.
int DisplayRefused(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  char line[256];
  const int length =
      std::snprintf(line, sizeof line, "calvorin: the display refused a request: %s (request %u)\n",
                    text, unsigned(error->request_code));
  EndWith(line, std::size_t(std::clamp(length, 0, int(sizeof line) - 1)));
}

}  // namespace

void EndOnDisplayLoss() {
  // A write to a server that has gone must come back as an error, which Xlib hands to the
  // handler below, not end the process on SIGPIPE before it has said or saved anything.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(&DisplayWentAway);
  XSetErrorHandler(&DisplayRefused);
}

// ---- X11Presenter ----

struct X11Presenter::Parts {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  int depth = 0;
  Visual* visual = nullptr;
  int red_shift = 0, green_shift = 0, blue_shift = 0;
  std::vector<std::uint32_t> strip;  // one strip of rows at a time, a few hundred KiB
};

namespace {

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* dpy = info.info.x11.display;
  const Window xw = info.info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy, xw, &attributes)) return nullptr;
  Visual* v = attributes.visual;
  // 8 bits of each colour in a 32-bit pixel: what every screen of 24 bits gives. Other
  // screens are left to SDL's window surface.
  if (attributes.depth != 24 || (v->red_mask != 0xFF0000 && v->red_mask != 0xFF)) return nullptr;
  auto p = std::unique_ptr<X11Presenter>(new X11Presenter);
  p->parts_ = std::make_unique<Parts>();
  Parts& parts = *p->parts_;
  parts.display = dpy;
  parts.window = xw;
  parts.depth = attributes.depth;
  parts.visual = v;
  parts.red_shift = ShiftOf(v->red_mask);
  parts.green_shift = ShiftOf(v->green_mask);
  parts.blue_shift = ShiftOf(v->blue_mask);
  parts.gc = XCreateGC(dpy, xw, 0, nullptr);
  if (!parts.gc) return nullptr;
  return p;
}

X11Presenter::~X11Presenter() {
  if (parts_ && parts_->gc) XFreeGC(parts_->display, parts_->gc);
}

void X11Presenter::FillAround(Rect stage, int width, int height, Color c) {
  Parts& p = *parts_;
  const unsigned long pixel = (unsigned long)c.r << p.red_shift |
                              (unsigned long)c.g << p.green_shift |
                              (unsigned long)c.b << p.blue_shift;
  XSetForeground(p.display, p.gc, pixel);
  const Rect around[] = {
      {0, 0, width, stage.y},                                            // above
      {0, stage.y + stage.h, width, height - stage.y - stage.h},         // below
      {0, stage.y, stage.x, stage.h},                                    // left
      {stage.x + stage.w, stage.y, width - stage.x - stage.w, stage.h},  // right
  };
  for (const Rect& r : around)
    if (!r.Empty())
      XFillRectangle(p.display, p.window, p.gc, r.x, r.y, unsigned(r.w), unsigned(r.h));
}

void X11Presenter::Present(const Bitmap& frame, int at_x, int at_y, std::span<const Rect> rects) {
  Parts& p = *parts_;
  constexpr std::size_t kStripPixels = 64 * 1024;
  for (Rect r : rects) {
    r = Intersect(r, {0, 0, frame.Width(), frame.Height()});
    if (r.Empty()) continue;
    const int rows = std::max(1, int(kStripPixels / std::size_t(r.w)));
    for (int y0 = r.y; y0 < r.y + r.h; y0 += rows) {
      const int h = std::min(rows, r.y + r.h - y0);
      p.strip.resize(std::size_t(r.w) * h);
      for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = frame.ScanLine(y0 + y) + r.x * 3;
        std::uint32_t* d = p.strip.data() + std::size_t(y) * r.w;
        for (int x = 0; x < r.w; ++x, s += 3)
          d[x] = std::uint32_t(s[2]) << p.red_shift | std::uint32_t(s[1]) << p.green_shift |
                 std::uint32_t(s[0]) << p.blue_shift;
      }
      XImage* image = XCreateImage(p.display, p.visual, p.depth, ZPixmap, 0,
                                   reinterpret_cast<char*>(p.strip.data()), r.w, h, 32, 0);
      if (!image) return;
      XPutImage(p.display, p.window, p.gc, image, 0, 0, at_x + r.x, at_y + y0, r.w, h);
      image->data = nullptr;  // ours, not Xlib's to free
      XDestroyImage(image);
    }
  }
  XFlush(p.display);
}

}  // namespace platform
