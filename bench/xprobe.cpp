// SPDX-License-Identifier: GPL-3.0-or-later
// What bench/peers.sh asks an X screen, quicker than a tool that starts per question.
//
//   calvorin-xprobe launch COMMAND ARGS...
//       Starts COMMAND and prints "PID MS CPU_MS" as soon as its first window is mapped: MS
//       from just before the start (the map is seen as an event, not by sleeping between
//       looks), CPU_MS the processor time COMMAND's threads had by then. Then waits for
//       COMMAND to end and exits with its status.
//   calvorin-xprobe window
//       Prints the id of the largest mapped top-level window (as 0x hex).
//   calvorin-xprobe pixels X,Y ...
//       Prints the colour of each point as RRGGBB, one line each.
//   calvorin-xprobe settle WINDOW QUIET_MS TIMEOUT_MS
//       Waits until nothing has been drawn into WINDOW for QUIET_MS and prints when the last
//       drawing was, in ms from the start of the wait; exits 1 if the window still changed
//       after TIMEOUT_MS.
//   calvorin-xprobe fill WINDOW W H QUIET_MS TIMEOUT_MS
//       Moves WINDOW to the top-left corner at W x H, as a player maximises it, then waits
//       as settle does, but only after the window has drawn at least once.
//   calvorin-xprobe press WINDOW KEYSYM TIMEOUT_MS X,Y=RRGGBB ...
//       Presses and releases KEYSYM as a player would (XTEST) and prints the ms from the
//       press until every point shows its colour, as of the drawing into WINDOW that
//       completed them (seen as DAMAGE events, not by sampling). Exits 1 when they do not
//       all show within TIMEOUT_MS, or already did before the press.
//   calvorin-xprobe find RRGGBB
//       Prints "X Y W H", the box around every pixel of that colour on the screen.
//   calvorin-xprobe empty X Y CELL N
//       For a board of N x N square cells of CELL pixels from (X, Y): prints what each cell
//       looks like empty, one "R G B" line per cell, row by row. Taken at the start of a game,
//       when most cells are empty: a cell that differs from most is taken to hold a ball and
//       gets the common look.
//   calvorin-xprobe pick X Y CELL N EMPTY_FILE SEED
//       Reads the board against the looks of EMPTY_FILE, prints "BALLS n", then a move a
//       player could make, "MOVE BX BY TX TY" (a ball and a free cell it can reach through
//       free cells side by side, in screen coordinates), or "NONE".
//
// Only on a private X server with no window manager: there every top-level window is a child
// of the root, and the first one mapped belongs to the program started.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window worth calling the program's first: mapped, drawable and bigger than a pixel.
bool IsShownWindow(Display* dpy, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable &&
         a.c_class == InputOutput && a.width > 1 && a.height > 1;
}

std::vector<Window> TopLevel(Display* dpy) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  std::vector<Window> all;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
    all.assign(children, children + n);
  if (children) XFree(children);
  return all;
}

// The processor time all threads of a process have had so far, in ms (from the scheduler's
// nanosecond counts, so a busy machine's waiting is left out).
double CpuMs(pid_t pid) {
  double ns = 0;
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    double on_cpu = 0;
    if (in >> on_cpu) ns += on_cpu;
  }
  return ns / 1e6;
}

int Launch(Display* dpy, char** command) {
  // Listen for maps before the program exists, so none is missed.
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(dpy));
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  if (pid < 0) return 3;
  bool shown = false;
  for (Window w : TopLevel(dpy)) shown = shown || IsShownWindow(dpy, w);
  while (!shown) {
    while (!shown && XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == MapNotify) shown = IsShownWindow(dpy, e.xmap.window);
    }
    if (shown) break;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "calvorin-xprobe: %s ended before it showed a window\n", command[0]);
      return 1;
    }
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 5);  // the timeout only notices an early end; maps arrive as events
  }
  std::printf("%d %.1f %.1f\n", int(pid), MsSince(start), CpuMs(pid));
  std::fflush(stdout);
  XCloseDisplay(dpy);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int LargestWindow(Display* dpy) {
  Window best = 0;
  long best_area = 0;
  for (Window w : TopLevel(dpy)) {
    XWindowAttributes a;
    if (IsShownWindow(dpy, w) && XGetWindowAttributes(dpy, w, &a) &&
        long(a.width) * a.height > best_area) {
      best = w;
      best_area = long(a.width) * a.height;
    }
  }
  if (!best) return 1;
  std::printf("0x%lx\n", best);
  return 0;
}

using Rgb = std::array<double, 3>;

// A rectangle of the screen, read once, with its pixels as RGB.
class Grab {
 public:
  Grab(Display* dpy, int x, int y, int w, int h)
      : img_(XGetImage(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), AllPlanes,
                       ZPixmap)) {}
  ~Grab() {
    if (img_) XDestroyImage(img_);
  }
  Grab(const Grab&) = delete;
  Grab& operator=(const Grab&) = delete;
  explicit operator bool() const { return img_ != nullptr; }
  Rgb At(int x, int y) const {
    const unsigned long p = XGetPixel(img_, x, y);
    return {Channel(p, img_->red_mask), Channel(p, img_->green_mask), Channel(p, img_->blue_mask)};
  }

 private:
  static double Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return double((pixel & mask) >> shift) * 255 / double(mask >> shift);
  }
  XImage* img_;
};

int Pixels(Display* dpy, int count, char** points) {
  for (int i = 0; i < count; ++i) {
    int x, y;
    if (std::sscanf(points[i], "%d,%d", &x, &y) != 2) return 2;
    Grab g(dpy, x, y, 1, 1);
    if (!g) return 1;
    const Rgb c = g.At(0, 0);
    std::printf("%02x%02x%02x\n", int(c[0]), int(c[1]), int(c[2]));
  }
  return 0;
}

// Stillness is heard, not looked for: the DAMAGE extension reports every drawing into the
// window, so waiting costs the X server nothing and sees changes no sampling would.
// With a size, first moves the window to the top-left corner at that size, as a player
// maximises it, and waits for it to draw at least once.
int Settle(Display* dpy, Window window, long quiet_ms, long timeout_ms, int width = 0,
           int height = 0) {
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(dpy, &event_base, &error_base)) {
    std::fprintf(stderr, "calvorin-xprobe: the X server has no DAMAGE extension\n");
    return 3;
  }
  const Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
  bool drawn = width == 0;
  if (width > 0) XMoveResizeWindow(dpy, window, 0, 0, unsigned(width), unsigned(height));
  XFlush(dpy);
  const auto start = Clock::now();
  auto since = start;
  for (;;) {
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == event_base + XDamageNotify) {
        XDamageSubtract(dpy, damage, None, None);
        since = Clock::now();
        drawn = true;
      }
    }
    const double quiet = MsSince(since);
    if (drawn && quiet >= double(quiet_ms)) break;
    if (MsSince(start) > double(timeout_ms)) return 1;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, drawn ? int(double(quiet_ms) - quiet) + 1 : 100);
  }
  XDamageDestroy(dpy, damage);
  std::printf("%.0f\n", std::chrono::duration<double, std::milli>(since - start).count());
  return 0;
}

struct Spot {
  int x = 0, y = 0;
  unsigned long rgb = 0;  // 0xRRGGBB
};

bool AllShow(Display* dpy, const std::vector<Spot>& spots) {
  for (const Spot& s : spots) {
    Grab g(dpy, s.x, s.y, 1, 1);
    if (!g) return false;
    const Rgb c = g.At(0, 0);
    const auto rgb =
        (unsigned long)(c[0]) << 16 | (unsigned long)(c[1]) << 8 | (unsigned long)(c[2]);
    if (rgb != s.rgb) return false;
  }
  return true;
}

int PressUntil(Display* dpy, Window window, const char* keysym, long timeout_ms, int count,
               char** points) {
  std::vector<Spot> spots;
  for (int i = 0; i < count; ++i) {
    Spot s;
    if (std::sscanf(points[i], "%d,%d=%lx", &s.x, &s.y, &s.rgb) != 3) return 2;
    spots.push_back(s);
  }
  const KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(keysym));
  if (!code) return 2;
  int xtest_event = 0, xtest_error = 0, major = 0, minor = 0, event_base = 0, error_base = 0;
  if (!XTestQueryExtension(dpy, &xtest_event, &xtest_error, &major, &minor) ||
      !XDamageQueryExtension(dpy, &event_base, &error_base)) {
    std::fprintf(stderr, "calvorin-xprobe: the X server lacks XTEST or DAMAGE\n");
    return 3;
  }
  if (AllShow(dpy, spots)) {
    std::fprintf(stderr, "calvorin-xprobe: the points showed before the press\n");
    return 1;
  }
  const Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
  XSync(dpy, False);
  const auto start = Clock::now();
  XTestFakeKeyEvent(dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, code, False, CurrentTime);
  XFlush(dpy);
  int rc = 1;
  while (MsSince(start) <= double(timeout_ms)) {
    bool drawn = false;
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      drawn = drawn || e.type == event_base + XDamageNotify;
    }
    if (drawn) {
      const double at = MsSince(start);
      XDamageSubtract(dpy, damage, None, None);
      if (AllShow(dpy, spots)) {
        std::printf("%.1f\n", at);
        rc = 0;
        break;
      }
    }
    // Reading the pixels may have queued events already; only an empty queue waits.
    if (XEventsQueued(dpy, QueuedAlready) > 0) continue;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 50);
  }
  XDamageDestroy(dpy, damage);
  return rc;
}

int Find(Display* dpy, unsigned long rgb) {
  XWindowAttributes root;
  XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &root);
  Grab g(dpy, 0, 0, root.width, root.height);
  if (!g) return 1;
  const Rgb want = {double(rgb >> 16 & 0xff), double(rgb >> 8 & 0xff), double(rgb & 0xff)};
  int x0 = root.width, y0 = root.height, x1 = -1, y1 = -1;
  for (int y = 0; y < root.height; ++y)
    for (int x = 0; x < root.width; ++x)
      if (g.At(x, y) == want) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return 1;
  std::printf("%d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  return 0;
}

struct Board {
  int x = 0, y = 0, cell = 0, n = 0;
};

// The mean colour of the middle third of every cell, row by row: where a ball would be.
std::vector<Rgb> CellLooks(Display* dpy, const Board& b) {
  Grab g(dpy, b.x, b.y, b.cell * b.n, b.cell * b.n);
  std::vector<Rgb> looks;
  if (!g) return looks;
  for (int r = 0; r < b.n; ++r)
    for (int c = 0; c < b.n; ++c) {
      Rgb sum{};
      int count = 0;
      for (int y = b.cell * r + b.cell / 3; y < b.cell * r + 2 * b.cell / 3; ++y)
        for (int x = b.cell * c + b.cell / 3; x < b.cell * c + 2 * b.cell / 3; ++x) {
          const Rgb p = g.At(x, y);
          for (int k = 0; k < 3; ++k) sum[k] += p[k];
          ++count;
        }
      for (int k = 0; k < 3; ++k) sum[k] /= std::max(count, 1);
      looks.push_back(sum);
    }
  return looks;
}

double Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

constexpr double kBallDistance = 40;  // sum of channel differences that says "not empty"

int Empty(Display* dpy, const Board& b) {
  std::vector<Rgb> looks = CellLooks(dpy, b);
  if (looks.empty()) return 1;
  Rgb median;
  for (int k = 0; k < 3; ++k) {
    std::vector<double> channel;
    for (const Rgb& l : looks) channel.push_back(l[k]);
    std::nth_element(channel.begin(), channel.begin() + long(channel.size() / 2), channel.end());
    median[k] = channel[channel.size() / 2];
  }
  for (Rgb& l : looks) {
    if (Distance(l, median) > kBallDistance) l = median;
    std::printf("%.1f %.1f %.1f\n", l[0], l[1], l[2]);
  }
  return 0;
}

int Pick(Display* dpy, const Board& b, const char* empty_file, unsigned seed) {
  std::ifstream in(empty_file);
  std::vector<Rgb> empty(std::size_t(b.n * b.n));
  for (Rgb& e : empty)
    if (!(in >> e[0] >> e[1] >> e[2])) return 2;
  const std::vector<Rgb> looks = CellLooks(dpy, b);
  if (looks.size() != empty.size()) return 1;
  std::vector<bool> ball(looks.size());
  int balls = 0;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    ball[i] = Distance(looks[i], empty[i]) > kBallDistance;
    balls += ball[i];
  }
  std::printf("BALLS %d\n", balls);
  // Every pair of a ball and a free cell it reaches by steps to free side neighbours.
  std::vector<std::pair<int, int>> moves;
  for (int from = 0; from < b.n * b.n; ++from) {
    if (!ball[std::size_t(from)]) continue;
    std::vector<bool> seen(ball.size());
    std::vector<int> todo = {from};
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      const int r = at / b.n, c = at % b.n;
      const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto& [nr, nc] : next) {
        const int i = nr * b.n + nc;
        if (nr < 0 || nc < 0 || nr >= b.n || nc >= b.n || ball[std::size_t(i)] ||
            seen[std::size_t(i)])
          continue;
        seen[std::size_t(i)] = true;
        moves.emplace_back(from, i);
        todo.push_back(i);
      }
    }
  }
  if (moves.empty()) {
    std::printf("NONE\n");
    return 0;
  }
  std::mt19937 random(seed);
  const auto [from, to] = moves[random() % moves.size()];
  auto middle = [&](int i, bool x) {
    return (x ? b.x : b.y) + b.cell * (x ? i % b.n : i / b.n) + b.cell / 2;
  };
  std::printf("MOVE %d %d %d %d\n", middle(from, true), middle(from, false), middle(to, true),
              middle(to, false));
  return 0;
}

// A window can go away between being listed and being asked about; that is no error here.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: calvorin-xprobe launch COMMAND ARGS...\n"
               "       calvorin-xprobe window\n"
               "       calvorin-xprobe pixels X,Y ...\n"
               "       calvorin-xprobe settle WINDOW QUIET_MS TIMEOUT_MS\n"
               "       calvorin-xprobe fill WINDOW W H QUIET_MS TIMEOUT_MS\n"
               "       calvorin-xprobe press WINDOW KEYSYM TIMEOUT_MS X,Y=RRGGBB ...\n"
               "       calvorin-xprobe find RRGGBB\n"
               "       calvorin-xprobe empty X Y CELL N\n"
               "       calvorin-xprobe pick X Y CELL N EMPTY_FILE SEED\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  const int args = argc - 2;
  const bool known = (mode == "launch" && args >= 1) || (mode == "window" && args == 0) ||
                     (mode == "pixels" && args >= 1) || (mode == "settle" && args == 3) ||
                     (mode == "fill" && args == 5) || (mode == "press" && args >= 4) ||
                     (mode == "find" && args == 1) || (mode == "empty" && args == 4) ||
                     (mode == "pick" && args == 6);
  if (!known) return Usage();
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "calvorin-xprobe: no display\n");
    return 3;
  }
  XSetErrorHandler(IgnoreXError);
  if (mode == "launch") return Launch(dpy, argv + 2);
  auto number = [&](int i) { return int(std::strtol(argv[2 + i], nullptr, 0)); };
  const Board board = args >= 4 ? Board{number(0), number(1), number(2), number(3)} : Board{};
  int rc = 2;
  if (mode == "window") rc = LargestWindow(dpy);
  if (mode == "pixels") rc = Pixels(dpy, args, argv + 2);
  if (mode == "settle")
    rc = Settle(dpy, Window(std::strtoul(argv[2], nullptr, 0)), std::atol(argv[3]),
                std::atol(argv[4]));
  if (mode == "fill")
    rc = Settle(dpy, Window(std::strtoul(argv[2], nullptr, 0)), std::atol(argv[5]),
                std::atol(argv[6]), number(1), number(2));
  if (mode == "press")
    rc = PressUntil(dpy, Window(std::strtoul(argv[2], nullptr, 0)), argv[3], std::atol(argv[4]),
                    args - 3, argv + 5);
  if (mode == "find") rc = Find(dpy, std::strtoul(argv[2], nullptr, 16));
  if (mode == "empty") rc = Empty(dpy, board);
  if (mode == "pick") rc = Pick(dpy, board, argv[6], unsigned(std::strtoul(argv[7], nullptr, 0)));
  XCloseDisplay(dpy);
  return rc == 2 ? Usage() : rc;
}
