// SPDX-License-Identifier: GPL-3.0-or-later
// The player's cache folder on Linux: the XDG base directory for caches.
#include <cstdlib>
#include <string>

#include "media/picture_cache.h"

namespace media {

bool DrawsPicturesAtScale() {
  return true;
}

std::string CacheFolder() {
  // An empty or relative variable counts as unset, as the XDG base directories ask.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/calvorin/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/calvorin/";
  return {};
}

}  // namespace media
