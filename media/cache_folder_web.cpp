// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's page: no thread to draw the pictures of a scale on, and so no cache of them.
#include <string>

#include "media/picture_cache.h"

namespace media {

bool DrawsPicturesAtScale() {
  return false;
}

std::string CacheFolder() {
  return {};
}

}  // namespace media
