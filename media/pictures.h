// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures, decoded from the bitmaps linked into the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/controls.h"

namespace media {

// The picture assets/<file> as a 24-bit bitmap, its words in the player's language; an empty
// bitmap when it is missing or damaged, so a broken build shows a gap rather than crashing.
platform::Bitmap Picture(std::string_view file);

// The windows' icon: assets/windowicon.bmp, the program's icon with its alpha channel; empty
// when it is missing or damaged.
platform::RgbaPicture WindowIcon();

// Lays a language's lettering (as the generator writes it: for each lettered picture a line
// "NAME X Y LENGTH" and a BMP of LENGTH bytes) for the picture file over picture. Damaged
// lettering stops at the damage.
void LayLettering(platform::Bitmap& picture, std::string_view file,
                  std::span<const std::uint8_t> lettering);

// Gives a picture control the picture assets/<file> at (left, top), sized to the picture;
// transparent leaves out the picture's key colour. A missing picture leaves it empty.
void LoadPicture(platform::TImage& image, std::string_view file, bool transparent, int left = 0,
                 int top = 0);

}  // namespace media
