// The X server's default colour depth; apart, because Xlib's macros clash with our names.
#include <X11/Xlib.h>

namespace platform {

int XDefaultDepth() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 0;
  const int depth = DefaultDepth(dpy, DefaultScreen(dpy));
  XCloseDisplay(dpy);
  return depth;
}

}  // namespace platform
