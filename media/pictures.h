// The game's pictures, decoded from the bitmaps linked into the program.
#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/controls.h"

namespace media {

// The picture assets/<file> as a 24-bit bitmap; an empty bitmap when it is missing or
// damaged, so a broken build shows a gap rather than crashing.
platform::Bitmap Picture(std::string_view file);

// Gives a picture control the picture assets/<file> at (left, top), sized to the picture;
// transparent leaves out the picture's key colour. A missing picture leaves it empty.
void LoadPicture(platform::TImage& image, std::string_view file, bool transparent, int left = 0,
                 int top = 0);

}  // namespace media
