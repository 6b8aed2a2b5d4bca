// The game's pictures, decoded from the bitmaps linked into the program.
#pragma once

#include <string_view>

#include "platform/bitmap.h"

namespace media {

// The picture assets/<file> as a 24-bit bitmap; an empty bitmap when it is missing or
// damaged, so a broken build shows a gap rather than crashing.
platform::Bitmap Picture(std::string_view file);

}  // namespace media
