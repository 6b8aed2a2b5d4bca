// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that end the program, turned into a Quit of the event loop.
//
// A handler may do almost nothing, and SDL's queue is not among what it may touch. So the
// handler writes one byte to a pipe, and a thread of ours, blocked reading that pipe (no
// processor time while it waits), pushes the Quit. Pushing into SDL's queue wakes the main
// thread wherever it blocks, with no window between a check and the wait for a signal to
// slip through.
//
// A logout sends SIGTERM and SIGHUP at once: later signals are taken as said already, so
// none can cut short the save the first one set going. The program must still end soon, so
// the thread keeps a deadline from the first signal: an event loop that has not finished by
// then (stuck on a display that does not answer, say) gets its last words said for it.
#include "platform/session.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kSignalled = 's', kStop = 'q';

// Made once and kept open: a handler that runs late must never write to a descriptor that
// was closed or given to someone else.
int g_pipe[2] = {-1, -1};
// 0 until the first end signal. Claimed by a compare-and-exchange: two signals on two threads
// at once must not both pass as the first, and a later one must not take its place.
std::atomic<int> g_first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may use it");
// Never destroyed: a process that ends by exit() with the watch still on must not be
// aborted by a joinable thread's destructor.
std::thread& g_watcher = *new std::thread;
struct sigaction g_previous[std::size(kEndSignals)];

void OnEndSignal(int sig) {
  // Asked again: the first request is under way, and a save it started must finish.
  int none = 0;
  if (!g_first_signal.compare_exchange_strong(none, sig)) return;
  const int saved = errno;
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &kSignalled, 1);
  errno = saved;
}

// Reads the next byte of the pipe, waiting at most timeout_ms (-1: for ever); 0 on timeout.
char Next(int timeout_ms) {
  for (;;) {
    pollfd p{g_pipe[0], POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return 0;
    char b = 0;
    const ssize_t n = read(g_pipe[0], &b, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1 ? b : kStop;
  }
}

void Watch() {
  // The signals go to the other threads, so that none interrupts the deadline's wait here.
  sigset_t end;
  sigemptyset(&end);
  for (int s : kEndSignals) sigaddset(&end, s);
  pthread_sigmask(SIG_BLOCK, &end, nullptr);
  while (Next(-1) == kSignalled) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The deadline counts from the first signal: a byte that comes later (a stray one
    // written before a stop) does not put it off.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndSignalGraceMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      const char b = left.count() > 0 ? Next(int(left.count())) : 0;
      if (b == kStop) return;
      if (b == 0) {
        SayLastWords();
        _exit(128 + g_first_signal.load());
      }
    }
  }
}

// Drops what a signal wrote while nobody watched, so it cannot end the next run.
void Drain() {
  pollfd p{g_pipe[0], POLLIN, 0};
  char b = 0;
  while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN) && read(g_pipe[0], &b, 1) == 1) {
  }
}

}  // namespace

void WatchEndSignals() {
  if (g_watcher.joinable()) return;
  if (g_pipe[0] < 0) {
    if (pipe2(g_pipe, O_CLOEXEC) != 0) return;
    // A full pipe already holds a request; the handler must never block on it.
    fcntl(g_pipe[1], F_SETFL, fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
  }
  Drain();
  g_first_signal.store(0);
  g_watcher = std::thread(Watch);

  struct sigaction sa {};
  sa.sa_handler = &OnEndSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : kEndSignals) sigaddset(&sa.sa_mask, s);  // one handler at a time
  sa.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    sigaction(kEndSignals[i], nullptr, &g_previous[i]);
    // A signal ignored from the start (nohup, a background job) stays ignored.
    if (g_previous[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &sa, nullptr);
  }
}

void StopWatchingEndSignals() {
  if (!g_watcher.joinable()) return;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
    sigaction(kEndSignals[i], &g_previous[i], nullptr);
  // The pipe keeps the order: a request written before the stop is still pushed, harmlessly.
  while (write(g_pipe[1], &kStop, 1) != 1 && errno == EINTR) {
  }
  g_watcher.join();
}

int FirstEndSignal() {
  return g_first_signal.load();
}

void EndWithTheSession(SDL_Window*) {}

}  // namespace platform
