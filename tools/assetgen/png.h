// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal PNG writer for the desktop icons: 8-bit RGBA, filtered rows deflated by zlib.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// rgba holds width * height pixels, rows top first, 4 bytes each (R, G, B, A).
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// The desktop icon of size x size pixels (art::AppIconPixels) as a PNG file.
std::vector<std::uint8_t> AppIconPng(int size);

}  // namespace assetgen
