// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the game by its file name (assets/NAME), drawn.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"

namespace art {

// Every picture of assets/, in the generator's order.
std::vector<std::pair<std::string, platform::Bitmap>> AllPictures();
// The pictures that carry words, of both views.
std::vector<std::pair<std::string, platform::Bitmap>> LetteredPictures();

}  // namespace art
