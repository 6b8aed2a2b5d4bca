// SPDX-License-Identifier: GPL-3.0-or-later
// A page has no end signals and no display to lose. When it is hidden or closed, the page
// itself writes the kept folders back to IndexedDB (web/index.html); the program's own writes
// are there already, each waited for as it is made.
#include <atomic>

#include "platform/session.h"

namespace platform {

namespace {}  // namespace

void WatchEndSignals() {}

void StopWatchingEndSignals() {}

int FirstEndSignal() {
  return 0;
}

void EndWithTheSession(SDL_Window*) {}

}  // namespace platform
