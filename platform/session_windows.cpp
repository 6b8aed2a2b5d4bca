// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a session on Windows: a console's Ctrl+C, Ctrl+Break or its closing, which stand
// for the signals, and logging off or shutting down, which Windows tells the windows.
//
// A console's control handler runs on a thread the system starts for it, so it may push the
// Quit into SDL's queue itself and then keep the deadline. The end of the session is a message
// sent to the window (no event SDL gives): once the window has answered WM_ENDSESSION the
// process may be ended at any moment, so the last words are said before it answers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/session.h"

namespace platform {

namespace {

std::atomic<int> g_first_signal{0};
std::atomic<bool> g_watching{false};
// Set when the watch stops: a handler waiting on the deadline lets the program end its way.
HANDLE g_stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);

constexpr const wchar_t* kSdlProcedure = L"Calvorin.SdlWindowProcedure";

int SignalOf(DWORD event) {
  return event == CTRL_C_EVENT ? SIGINT : SIGTERM;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  int none = 0;
  const bool first = g_first_signal.compare_exchange_strong(none, SignalOf(event));
  // Asked again: the first request is under way, and a save it started must finish. A closed
  // console ends the process as soon as this returns, so that one waits too.
  if (!first && event != CTRL_CLOSE_EVENT) return TRUE;
  if (first) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  if (WaitForSingleObject(g_stopped, kEndSignalGraceMs) == WAIT_TIMEOUT) {
    SayLastWords();
    ExitProcess(UINT(128 + g_first_signal.load()));
  }
  return TRUE;
}

LRESULT CALLBACK SessionProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  const auto sdl = reinterpret_cast<WNDPROC>(GetPropW(window, kSdlProcedure));
  if (message == WM_ENDSESSION && w) {
    // The session ends for certain: what must not be lost is saved now, before answering,
    // however long the disk takes (the system waits for the answer).
    SayLastWordsToTheEnd();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdl));
    RemovePropW(window, kSdlProcedure);
  }
  return sdl ? CallWindowProcW(sdl, window, message, w, l) : DefWindowProcW(window, message, w, l);
}

}  // namespace

void WatchEndSignals() {
  if (g_watching.exchange(true)) return;
  g_first_signal = 0;
  ResetEvent(g_stopped);
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

void StopWatchingEndSignals() {
  if (!g_watching.exchange(false)) return;
  SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
  SetEvent(g_stopped);
}

int FirstEndSignal() {
  return g_first_signal;
}

void EndWithTheSession(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  const HWND hwnd = info.info.win.window;
  if (GetPropW(hwnd, kSdlProcedure)) return;  // taken already
  const LONG_PTR sdl = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  SetPropW(hwnd, kSdlProcedure, reinterpret_cast<HANDLE>(sdl));
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SessionProcedure));
}

}  // namespace platform
