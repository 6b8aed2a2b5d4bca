// SPDX-License-Identifier: GPL-3.0-or-later
// The cache folder in the browser: under the page's home, which it keeps in IndexedDB, so
// that the next visit at the same scale reads the pictures instead of drawing them again.
#include <cstdlib>
#include <string>

#include "media/picture_cache.h"

namespace media {

// Drawn in steps on the page's one thread (platform::sys::kThreads is false there).
bool DrawsPicturesAtScale() {
  return true;
}

std::string CacheFolder() {
  const char* home = std::getenv("HOME");  // emscripten's /home/web_user, as the page mounts it
  if (home && home[0] == '/') return std::string(home) + "/.cache/calvorin/";
  return {};
}

}  // namespace media
