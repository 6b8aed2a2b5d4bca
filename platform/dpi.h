// SPDX-License-Identifier: GPL-3.0-or-later
// An ordinary window taken to a monitor of another pixel density keeps its size in the
// desktop's logical pixels.
#pragma once

struct SDL_Window;

namespace platform {

// Where the system scales by each monitor's density (Windows, to which the program's manifest
// declares itself per-monitor aware, v2), an ordinary window taken to a monitor of another
// DPI takes the place and size the system suggests: its client area new / old DPI times as
// large, so that it looks as large as before. Its resize then lays the play area out at the
// scale the new size gives. SDL 2 on its own keeps the client's size in pixels, which would
// halve the window on a monitor of twice the density. A full-screen or maximized window is
// the system's to size. Nothing elsewhere: X11 tells no density per monitor.
void FollowMonitorDensity(SDL_Window* window);
// The same for a window of the system's own (on Windows an HWND), and the SDL window that
// holds it if there is one: what the tests use, without SDL's Windows driver.
void FollowWindowDensity(void* native, SDL_Window* window);

}  // namespace platform
