// SPDX-License-Identifier: GPL-3.0-or-later
// What we ask of Xlib directly; apart, because Xlib's macros clash with our names.
#include "platform/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/i18n.h"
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

// The two last lines in the player's language, looked up while all is well: the handlers
// below run when it no longer is.
char g_went_away[256] = "calvorin: the display went away\n";
char g_refused[256] = "the display refused request %u";

// Xlib calls this once the connection is broken (the server ended or crashed) and ends the
// process when it returns.
int DisplayWentAway(Display*) {
  EndWith(g_went_away, std::strlen(g_went_away));
}

// Any error the server reports and no part of SDL expected (SDL sets its own handler around
// the requests that may fail): Xlib's default prints it and exits, losing the waiting score.
int DisplayRefused(Display* display, XErrorEvent* error) {
  // SDL wakes its waiting event loop with an event sent to one of our windows; one sent as
  // that window goes reaches nothing, and nothing is lost by it.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  // The focus asked for a window the window manager has not shown yet: it gives the focus
  // itself once it does.
  if (error->error_code == BadMatch && error->request_code == X_SetInputFocus) return 0;
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  // Our line in the player's language, the server's own text (English) on a line of its own.
  char line[512];
  char format[sizeof g_refused + 32];
  std::snprintf(format, sizeof format, "calvorin: %s\ncalvorin: X: %%s\n", g_refused);
  const int length = std::snprintf(line, sizeof line, format, unsigned(error->request_code), text);
  EndWith(line, std::size_t(std::clamp(length, 0, int(sizeof line) - 1)));
}

}  // namespace

void EndOnDisplayLoss() {
  // TRANSLATORS: the line on the terminal when the X server has gone (ended or crashed).
  std::snprintf(g_went_away, sizeof g_went_away, "calvorin: %s\n", _("the display went away"));
  // TRANSLATORS: a line on the terminal: %u is the number of the request the X server
  // refused; its own text for the error follows on the next line.
  const char* refused = _("the display refused request %u");
  if (std::strlen(refused) < sizeof g_refused) std::strcpy(g_refused, refused);
  // A write to a server that has gone must come back as an error, which Xlib hands to the
  // handler below, not end the process on SIGPIPE before it has said or saved anything.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(&DisplayWentAway);
  XSetErrorHandler(&DisplayRefused);
}

// ---- PixelPacker ----

namespace {

// The lowest bit of a mask and how many bits it has, when they are one run.
bool RunOf(unsigned long mask, int& shift, int& bits) {
  if (!mask) return false;
  shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  bits = 0;
  while (mask & 1) {
    mask >>= 1;
    ++bits;
  }
  return mask == 0 && bits <= 16 && shift + bits <= 32;
}

// Every colour byte scaled to the bits of its channel and moved to their place.
void FillChannel(std::array<std::uint32_t, 256>& table, unsigned long mask) {
  int shift = 0, bits = 0;
  RunOf(mask, shift, bits);
  const std::uint32_t top = (std::uint32_t(1) << bits) - 1;
  for (std::uint32_t v = 0; v < 256; ++v) table[v] = ((v * top + 127) / 255) << shift;
}

}  // namespace

bool PixelPacker::Supports(const XPixelFormat& f) {
  int shift = 0, bits = 0;
  const unsigned long limit = f.bits_per_pixel >= 32 ? 0xFFFFFFFFul : (1ul << f.bits_per_pixel) - 1;
  return (f.bits_per_pixel == 16 || f.bits_per_pixel == 24 || f.bits_per_pixel == 32) &&
         RunOf(f.red_mask, shift, bits) && RunOf(f.green_mask, shift, bits) &&
         RunOf(f.blue_mask, shift, bits) &&
         ((f.red_mask | f.green_mask | f.blue_mask) & ~limit) == 0;
}

PixelPacker::PixelPacker(const XPixelFormat& f)
    : bytes_(f.bits_per_pixel / 8), msb_first_(f.msb_first) {
  FillChannel(red_, f.red_mask);
  FillChannel(green_, f.green_mask);
  FillChannel(blue_, f.blue_mask);
}

void PixelPacker::Pack(const std::uint8_t* s, int count, std::uint8_t* d) const {
  // The byte order is the server's, never assumed to be ours; when they agree, a 32-bit
  // pixel is one store.
  if (bytes_ == 4 && msb_first_ == (std::endian::native == std::endian::big)) {
    for (int x = 0; x < count; ++x, s += 3, d += 4) {
      const std::uint32_t v = Value(s[2], s[1], s[0]);
      std::memcpy(d, &v, 4);
    }
    return;
  }
  for (int x = 0; x < count; ++x, s += 3) {
    const std::uint32_t v = Value(s[2], s[1], s[0]);
    if (msb_first_)
      for (int i = bytes_ - 1; i >= 0; --i) *d++ = std::uint8_t(v >> (8 * i));
    else
      for (int i = 0; i < bytes_; ++i) *d++ = std::uint8_t(v >> (8 * i));
  }
}

// ---- X11Presenter ----

struct X11Presenter::Parts {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  int depth = 0;
  int bits_per_pixel = 0;
  Visual* visual = nullptr;
  std::unique_ptr<PixelPacker> packer;
  std::vector<std::uint8_t> strip;  // one strip of rows at a time, a few hundred KiB
};

namespace {

// Bits a pixel of this depth takes in an image on this server; 0 when it has no such format.
int BitsPerPixel(Display* dpy, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(dpy, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

}  // namespace

namespace {

// What SDL tells of a window on X11; nothing for another driver.
std::optional<SDL_SysWMinfo> X11InfoOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  return info;
}

}  // namespace

void* XConnectionOf(SDL_Window* window) {
  const auto info = X11InfoOf(window);
  return info ? info->info.x11.display : nullptr;
}

void SettleXConnection(void* connection) {
  if (connection) XSync(static_cast<Display*>(connection), False);
}

// ---- The window's state ----

namespace {

// The atoms of a window's list property; empty when it has none.
std::vector<Atom> AtomsOf(Display* dpy, Window window, Atom property) {
  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_ATOM && format == 32 && data)
    atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
  if (data) XFree(data);
  return atoms;
}

bool HasProperty(Display* dpy, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(dpy, window, property, 0, 1, False, AnyPropertyType, &type,
                                      &format, &count, &after, &data) == Success &&
                   type != None;
  if (data) XFree(data);
  return has;
}

}  // namespace

WindowStateAsk AskForWindowState(SDL_Window* window, bool full_screen, bool frameless) {
  const auto info = X11InfoOf(window);
  if (!info) return WindowStateAsk::kHeld;
  Display* dpy = info->info.x11.display;
  const Window xw = info->info.x11.window;
  const Window root = DefaultRootWindow(dpy);
  bool asked = false, held = !full_screen;
  if (frameless) {
    // The hint as SDL writes it: decorations given, and none of them.
    const Atom hints = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
    if (!HasProperty(dpy, xw, hints)) {
      const long value[5] = {1L << 1, 0, 0, 0, 0};
      XChangeProperty(dpy, xw, hints, hints, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(value), 5);
      asked = true;
    }
  }
  // Only once a window manager has taken the window (it names the window's ICCCM state) is
  // the state list the manager's; before, it is SDL's own and holds the state already.
  const Atom managed = XInternAtom(dpy, "WM_STATE", True);
  XWindowAttributes attributes;
  if (full_screen && managed != None && HasProperty(dpy, xw, managed) &&
      XGetWindowAttributes(dpy, xw, &attributes) && attributes.map_state == IsViewable) {
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<Atom> held_states = AtomsOf(dpy, xw, state);
    held = std::find(held_states.begin(), held_states.end(), full) != held_states.end();
    if (!held) {
      XEvent ask{};
      ask.xclient.type = ClientMessage;
      ask.xclient.window = xw;
      ask.xclient.message_type = state;
      ask.xclient.format = 32;
      ask.xclient.data.l[0] = 1;  // add
      ask.xclient.data.l[1] = long(full);
      ask.xclient.data.l[3] = 1;  // from an application
      XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &ask);
      asked = true;
    }
  }
  if (asked) XFlush(dpy);
  if (held) return WindowStateAsk::kHeld;
  return asked ? WindowStateAsk::kAsked : WindowStateAsk::kNotYet;
}

// ---- MapWatch ----

struct MapWatch::Parts {
  std::mutex mutex;
  std::condition_variable shown;
  bool done = false;
  std::thread thread;
};

namespace {

// Asks for the map of window again through a connection of its own and sends the window the
// notice SDL waits for; the window manager's own notice follows once it maps the window.
void AskForTheMapAgain(const std::string& display_name, Window window) {
  Display* dpy = XOpenDisplay(display_name.c_str());
  if (!dpy) return;
  XMapRaised(dpy, window);
  XEvent notice{};
  notice.xmap.type = MapNotify;
  notice.xmap.display = dpy;
  notice.xmap.event = window;
  notice.xmap.window = window;
  XSendEvent(dpy, window, False, StructureNotifyMask, &notice);
  XCloseDisplay(dpy);  // sends what waits
}

}  // namespace

MapWatch::MapWatch(SDL_Window* window) {
  // A window shown already is not mapped again: SDL does not wait then.
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0) return;
  const auto info = X11InfoOf(window);
  if (!info) return;
  const char* name = DisplayString(info->info.x11.display);
  if (!name) return;
  parts_ = std::make_unique<Parts>();
  parts_->thread = std::thread(
      [parts = parts_.get(), display_name = std::string(name), xw = info->info.x11.window] {
        std::unique_lock hold(parts->mutex);
        while (!parts->shown.wait_for(hold, std::chrono::milliseconds(kMapWaitMs),
                                      [parts] { return parts->done; })) {
          hold.unlock();
          AskForTheMapAgain(display_name, xw);
          hold.lock();
        }
      });
}

MapWatch::~MapWatch() {
  if (!parts_) return;
  {
    const std::lock_guard hold(parts_->mutex);
    parts_->done = true;
  }
  parts_->shown.notify_one();
  parts_->thread.join();
}

std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window* window) {
  const auto info = X11InfoOf(window);
  if (!info) return nullptr;
  Display* dpy = info->info.x11.display;
  const Window xw = info->info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy, xw, &attributes)) return nullptr;
  Visual* v = attributes.visual;
  // The server says how it stores a pixel; what the packer cannot write (a screen of 8
  // bits, colour maps) is left to SDL's window surface. SDL prefers a DirectColor visual
  // where there is one and gives the window a colour map of straight ramps, so that its
  // pixels read as true colour's do.
  XPixelFormat format;
  format.red_mask = v->red_mask;
  format.green_mask = v->green_mask;
  format.blue_mask = v->blue_mask;
  format.bits_per_pixel = BitsPerPixel(dpy, attributes.depth);
  format.msb_first = ImageByteOrder(dpy) == MSBFirst;
  if ((v->c_class != TrueColor && v->c_class != DirectColor) || !PixelPacker::Supports(format))
    return nullptr;
  auto p = std::unique_ptr<X11Presenter>(new X11Presenter);
  p->parts_ = std::make_unique<Parts>();
  Parts& parts = *p->parts_;
  parts.display = dpy;
  parts.window = xw;
  parts.depth = attributes.depth;
  parts.bits_per_pixel = format.bits_per_pixel;
  parts.visual = v;
  parts.packer = std::make_unique<PixelPacker>(format);
  parts.gc = XCreateGC(dpy, xw, 0, nullptr);
  if (!parts.gc) return nullptr;
  return p;
}

X11Presenter::~X11Presenter() {
  if (parts_ && parts_->gc) XFreeGC(parts_->display, parts_->gc);
}

void X11Presenter::FillAround(Rect stage, int width, int height, Color c) {
  Parts& p = *parts_;
  XSetForeground(p.display, p.gc, p.packer->Value(c.r, c.g, c.b));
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
    // Rows padded to whole 32-bit units, as the image below is told.
    const int row_bytes = (r.w * p.bits_per_pixel + 31) / 32 * 4;
    for (int y0 = r.y; y0 < r.y + r.h; y0 += rows) {
      const int h = std::min(rows, r.y + r.h - y0);
      p.strip.resize(std::size_t(row_bytes) * h);
      for (int y = 0; y < h; ++y)
        p.packer->Pack(frame.ScanLine(y0 + y) + r.x * 3, r.w,
                       p.strip.data() + std::size_t(y) * row_bytes);
      // Xlib takes the image to be in the server's byte order, as the packer wrote it.
      XImage* image = XCreateImage(p.display, p.visual, unsigned(p.depth), ZPixmap, 0,
                                   reinterpret_cast<char*>(p.strip.data()), unsigned(r.w),
                                   unsigned(h), 32, row_bytes);
      if (!image) return;
      XPutImage(p.display, p.window, p.gc, image, 0, 0, at_x + r.x, at_y + y0, r.w, h);
      image->data = nullptr;  // ours, not Xlib's to free
      XDestroyImage(image);
    }
  }
  XFlush(p.display);
}

}  // namespace platform
