// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the game by its file name (assets/NAME), drawn.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bitmap.h"

namespace art {

// The file names of every picture, in the generator's order.
std::vector<std::string> PictureNames();
// The picture assets/NAME drawn at this thread's drawing scale (ScaledDrawing), its words in
// the language given to UseWords; empty for a name that is no picture.
platform::Bitmap DrawPicture(std::string_view name);
// Every picture of assets/, in the generator's order.
std::vector<std::pair<std::string, platform::Bitmap>> AllPictures();
// The pictures that carry words, of both views.
std::vector<std::pair<std::string, platform::Bitmap>> LetteredPictures();

}  // namespace art
