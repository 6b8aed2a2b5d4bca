// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no X server: SDL's window surface shows every frame, and the display's checks
// come from SDL alone. What the X11 path offers is here as "not on this system".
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

// Windows shows a window at once: there is nothing to watch.
struct MapWatch::Parts {};
MapWatch::MapWatch(SDL_Window*) {}
MapWatch::~MapWatch() = default;

void SettleXConnection(void*) {}

// Windows keeps the state it was given.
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
