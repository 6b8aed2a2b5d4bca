// SPDX-License-Identifier: GPL-3.0-or-later
// Ending with the session: the signals that ask the program to end, and a lost display.
//
// Used by the SDL backend; the headless backend has no session to lose.
#pragma once

#include <memory>

struct SDL_Window;

namespace platform {

// How long after the first end signal the process ends at the latest: if the event loop has
// not ended the program by then, the watching thread says the last words and ends it. With
// a lock wait of at most records::kLockWaitMs and a save's few milliseconds after it, the
// process is gone within a second of the signal.
inline constexpr int kEndSignalGraceMs = 600;
// How long the last words are waited for at most: they run on a thread of their own, so that
// a disk that hangs (or a save on the main thread stuck on it, holding what they need) cannot
// keep the process past its second.
inline constexpr int kLastWordsMs = 350;

// From here on the first SIGTERM, SIGINT or SIGHUP puts a Quit in SDL's event queue, which
// wakes the event loop where it blocks, so the application terminates as by its own exit
// command. Later ones change nothing: they never cut a save short. Should the process still
// run kEndSignalGraceMs after the first, the last words are said and it ends with status
// 128 + that signal. Needs SDL's event queue running.
void WatchEndSignals();
// Gives the three signals back the actions they had (for the program: the default, which
// ends the process at once), for the very end of the teardown, and drops the deadline.
// Harmless without a watch.
void StopWatchingEndSignals();
// The first end signal since the watch began; 0 when none came.
int FirstEndSignal();
// Has window end with the session where the system tells the windows rather than the
// process: on Windows, logging off or shutting down (WM_ENDSESSION) says the last words
// before the window answers, as the process may be ended at any moment after, and then puts
// a Quit in the queue. Nothing on Linux, where the end of a session is an end signal.
void EndWithTheSession(SDL_Window* window);

// When the connection to the X server is lost, or the server reports an error (which Xlib
// would end the process for), says so in one line on stderr, says the last words and ends
// the process at once with status 1, skipping every teardown that would wait on the server.
// Install after SDL's video starts, so these handlers are the ones that stay.
void EndOnDisplayLoss();
// The X connection SDL draws window through, as an opaque handle; null on another driver.
void* XConnectionOf(SDL_Window* window);
// Takes the server's answers to all that was sent through connection while our handlers
// are in place: SDL gives Xlib's own back before it closes the display, and that one ends
// the process on any error still on its way.
void SettleXConnection(void* connection);
// While it lives, SDL's wait for a window it maps to appear has an end. SDL waits for the
// server's notice of the map without a limit, and a window manager that is starting as the
// game does (a session's autostart) may lose the request: openbox was seen to, leaving the
// game hung before its first frame. After kMapWaitMs a connection of our own asks for the map
// again and hands SDL's wait the notice it waits for. Nothing off X11.
class MapWatch {
 public:
  static constexpr int kMapWaitMs = 1000;
  explicit MapWatch(SDL_Window* window);
  ~MapWatch();
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Asks the window manager again for the state SDL gave the window as it was made, where the
// manager does not hold it: full screen, and no frame. A window manager that starts as the
// game does may take the window without either (openbox was seen to frame it as an ordinary
// window, the play area shifted under its caption); SDL also leaves out the frameless hint
// when nobody on a fresh server has named its atom yet. Held once the manager holds the
// full-screen state (a later change is the player's or the manager's own); nothing off X11.
enum class WindowStateAsk { kNotYet, kAsked, kHeld };
WindowStateAsk AskForWindowState(SDL_Window* window, bool full_screen, bool frameless);

// What the program does before it ends abruptly (a lost display, a fatal X error, the
// deadline after an end signal): save what must not be lost. It must not touch the display,
// and it may run on any thread, so it guards what it reads itself. Null: none.
void SetLastWords(void (*last_words)());
// Runs the last words, if any are set, on a thread of their own and waits for them
// kLastWordsMs at most, on every system (the browser's page, which has no threads, runs them
// itself); the caller ends the process next, cutting short what is still running.
void SayLastWords();
// Runs them here to their end: where the system waits for the program's answer (Windows'
// WM_ENDSESSION) rather than ending it.
void SayLastWordsToTheEnd();

}  // namespace platform
