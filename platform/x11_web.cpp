// SPDX-License-Identifier: GPL-3.0-or-later
// The browser has no X server: the page's canvases show every frame. What the X11 path
// offers is here as "not on this system".
#include "platform/session.h"
#include "platform/x11.h"

namespace platform {

int XDefaultDepth() {
  return 0;
}

void EndOnDisplayLoss() {}

void* XConnectionOf(SDL_Window*) {
  return nullptr;
}

// A canvas shows at once: there is nothing to watch.
struct MapWatch::Parts {};
MapWatch::MapWatch(SDL_Window*) {}
MapWatch::~MapWatch() = default;

void SettleXConnection(void*) {}

// A canvas has no window manager.
WindowStateAsk AskForWindowState(SDL_Window*, bool, bool) {
  return WindowStateAsk::kHeld;
}

std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window*) {
  return nullptr;
}

// Never made (For gives none); the members exist for the code that would hold one.
struct X11Presenter::Parts {};
X11Presenter::~X11Presenter() = default;
void X11Presenter::FillAround(Rect, int, int, Color) {}
void X11Presenter::Present(const Bitmap&, int, int, std::span<const Rect>) {}

}  // namespace platform
