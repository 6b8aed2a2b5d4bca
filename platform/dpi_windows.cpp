// SPDX-License-Identifier: GPL-3.0-or-later
// A window taken to a monitor of another DPI takes the size Windows suggests for it.
//
// Windows tells the change in WM_DPICHANGED, with the window's place and size at the new
// density. SDL 2 answers it by keeping the client area's size in pixels; the window's own
// procedure, put in front of SDL's as the session's is, lets SDL answer first and then takes
// the suggested rectangle, whose resize reaches the form through SDL's window events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/dpi.h"

namespace platform {

namespace {

constexpr const wchar_t* kBefore = L"Calvorin.DensityNextProcedure";
constexpr const wchar_t* kWindow = L"Calvorin.DensitySdlWindow";

LRESULT CALLBACK DensityProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  const auto before = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kBefore));
  auto* const window = static_cast<SDL_Window*>(GetPropW(hwnd, kWindow));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(before));
    RemovePropW(hwnd, kBefore);
    RemovePropW(hwnd, kWindow);
  }
  const LRESULT result =
      before ? CallWindowProcW(before, hwnd, message, w, l) : DefWindowProcW(hwnd, message, w, l);
  if (message == WM_DPICHANGED && l) {
    const bool full = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    if (!full && !IsZoomed(hwnd)) {
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return result;
}

}  // namespace

void FollowMonitorDensity(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  FollowWindowDensity(info.info.win.window, window);
}

void FollowWindowDensity(void* native, SDL_Window* window) {
  const HWND hwnd = static_cast<HWND>(native);
  if (!hwnd || GetPropW(hwnd, kBefore)) return;  // followed already
  SetPropW(hwnd, kBefore, reinterpret_cast<HANDLE>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)));
  SetPropW(hwnd, kWindow, window);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DensityProcedure));
}

}  // namespace platform
