// SPDX-License-Identifier: GPL-3.0-or-later
// Waits, polling every few milliseconds, until an X screen shows what an end-to-end test
// expects, so tests neither sleep blindly nor start an image tool many times a second.
//
//   calvorin-xwait TIMEOUT_MS pixel X,Y=RRGGBB ...   every point has its colour (or, for
//                                                    X,Y!=RRGGBB, any other; for
//                                                    X,Y~RRGGBB, one within 2 a channel,
//                                                    as an even area smoothly enlarged
//                                                    keeps it)
//   calvorin-xwait TIMEOUT_MS window NAME            a mapped window has that name
//   calvorin-xwait TIMEOUT_MS destroy NAME           then, as a stray client might, changes
//                                                    its window-manager state and destroys
//                                                    it: its owner, asking about the state,
//                                                    gets an X error (BadWindow)
//   calvorin-xwait LIFETIME_MS panel HEIGHT          a desktop's panel: a grey dock window
//                                                    along the top of the screen that
//                                                    reserves HEIGHT pixels there
//                                                    (_NET_WM_STRUT_PARTIAL), kept until the
//                                                    lifetime ends or it is killed
//
// Exits 0 once it sees it, 1 when the time is up (saying what it saw last), 2 on misuse or
// without a display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kNear = 2;

struct Point {
  int x = 0, y = 0;
  unsigned long rgb = 0;  // 0xRRGGBB
  bool other = false;     // wanted: any colour but rgb
  bool near = false;      // wanted: rgb or one within kNear a channel
};

// The colour of one pixel of the root window as 0xRRGGBB; a true-colour screen.
unsigned long PixelAt(Display* dpy, int x, int y) {
  const Window root = DefaultRootWindow(dpy);
  XImage* img = XGetImage(dpy, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return ~0ul;
  const unsigned long p = XGetPixel(img, 0, 0);
  auto channel = [p](unsigned long mask) {
    if (mask == 0) return 0ul;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return ((p & mask) >> shift) * 255 / max;
  };
  const unsigned long rgb =
      channel(img->red_mask) << 16 | channel(img->green_mask) << 8 | channel(img->blue_mask);
  XDestroyImage(img);
  return rgb;
}

Window NamedWindow(Display* dpy, Window w, const char* name) {
  XWindowAttributes a;
  if (w != DefaultRootWindow(dpy) && XGetWindowAttributes(dpy, w, &a) &&
      a.map_state == IsViewable) {
    char* title = nullptr;
    if (XFetchName(dpy, w, &title) && title) {
      const bool same = std::strcmp(title, name) == 0;
      XFree(title);
      if (same) return w;
    }
  }
  Window root_ret, parent;
  Window* children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root_ret, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) found = NamedWindow(dpy, children[i], name);
  if (children) XFree(children);
  return found;
}

bool Matches(unsigned long rgb, const Point& p) {
  if (!p.near) return rgb == p.rgb;
  for (int shift : {0, 8, 16}) {
    const int got = int(rgb >> shift & 0xFF), want = int(p.rgb >> shift & 0xFF);
    if (got < want - kNear || got > want + kNear) return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: calvorin-xwait TIMEOUT_MS pixel X,Y=RRGGBB|X,Y!=RRGGBB|X,Y~RRGGBB ...\n"
               "       calvorin-xwait TIMEOUT_MS window|destroy NAME\n"
               "       calvorin-xwait LIFETIME_MS panel HEIGHT\n");
  return 2;
}

// A dock along the top of the screen, as a desktop's panel is: the window manager keeps it
// above ordinary windows and takes its strut out of the work area (_NET_WORKAREA).
int Panel(Display* dpy, long lifetime_ms, int height) {
  const int screen = DefaultScreen(dpy);
  const int width = DisplayWidth(dpy, screen);
  XSetWindowAttributes a{};
  a.background_pixel = 0x808080;
  const Window w =
      XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, unsigned(width), unsigned(height), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
  XStoreName(dpy, w, "calvorin-panel");
  // Where the program put it: a window manager places windows without such a hint itself.
  XSizeHints hints{};
  hints.flags = USPosition | PPosition;
  XSetWMNormalHints(dpy, w, &hints);
  const Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(dpy, w, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each along its edge.
  const long partial[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
  XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(partial), 12);
  XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(partial), 4);
  // A window manager that is still starting may miss a window mapped meanwhile: the panel
  // waits for its work area, then maps again until the window manager has framed it.
  const Atom workarea = XInternAtom(dpy, "_NET_WORKAREA", False);
  const auto has_workarea = [&] {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has =
        XGetWindowProperty(dpy, RootWindow(dpy, screen), workarea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &n, &after, &data) == Success &&
        n == 4;
    if (data) XFree(data);
    return has;
  };
  const auto framed = [&] {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return false;
    if (children) XFree(children);
    return parent != root;
  };
  using Clock = std::chrono::steady_clock;
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
  for (const auto until = Clock::now() + std::chrono::seconds(10);
       !has_workarea() && Clock::now() < until;)
    pause();
  for (int tries = 0; tries < 5 && !framed(); ++tries) {
    XUnmapWindow(dpy, w);
    XMapWindow(dpy, w);
    XSync(dpy, False);
    for (const auto until = Clock::now() + std::chrono::seconds(2);
         !framed() && Clock::now() < until;)
      pause();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(lifetime_ms));
  XCloseDisplay(dpy);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const long timeout_ms = std::atol(argv[1]);
  const std::string what = argv[2];
  std::vector<Point> points;
  if (what == "pixel") {
    for (int i = 3; i < argc; ++i) {
      Point p;
      int end = 0;
      const bool same = std::sscanf(argv[i], "%d,%d=%lx%n", &p.x, &p.y, &p.rgb, &end) == 3;
      p.other = !same && std::sscanf(argv[i], "%d,%d!=%lx%n", &p.x, &p.y, &p.rgb, &end) == 3;
      p.near =
          !same && !p.other && std::sscanf(argv[i], "%d,%d~%lx%n", &p.x, &p.y, &p.rgb, &end) == 3;
      if ((!same && !p.other && !p.near) || argv[i][end] != '\0') return Usage();
      points.push_back(p);
    }
  } else if ((what != "window" && what != "destroy" && what != "panel") || argc != 4) {
    return Usage();
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "calvorin-xwait: no display\n");
    return 2;
  }
  if (what == "panel") return Panel(dpy, timeout_ms, std::atoi(argv[3]));
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string last;
  for (;;) {
    bool seen = true;
    last.clear();
    if (what != "pixel") {
      const Window w = NamedWindow(dpy, DefaultRootWindow(dpy), argv[3]);
      seen = w != 0;
      if (!seen) last = std::string(" no mapped window named ") + argv[3];
      if (seen && what == "destroy") {
        // One flush: the owner reads the state's change only once the window is gone.
        const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
        XChangeProperty(dpy, w, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
        XDestroyWindow(dpy, w);
        XSync(dpy, False);
      }
    } else {
      for (const Point& p : points) {
        const unsigned long rgb = PixelAt(dpy, p.x, p.y);
        if ((Matches(rgb, p) != p.other)) continue;
        seen = false;
        char buf[64];
        std::snprintf(buf, sizeof buf, " %d,%d=%06lx", p.x, p.y, rgb);
        last += buf;
      }
    }
    if (seen) {
      XCloseDisplay(dpy);
      return 0;
    }
    if (Clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::fprintf(stderr, "calvorin-xwait: not seen in %ld ms; last saw%s\n", timeout_ms,
               last.c_str());
  XCloseDisplay(dpy);
  return 1;
}
