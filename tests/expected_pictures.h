// SPDX-License-Identifier: GPL-3.0-or-later
// What the readouts and the preview strip should hold, built pixel by pixel from the
// game's own pictures, and a comparison that names the first pixel that differs.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "screen/main_window.h"

namespace expected {

inline constexpr int kGlyphWidth = 13, kGlyphHeight = 18;

// The first pixel where two pictures differ, or nothing when they are equal.
inline std::optional<std::string> FirstDifference(const platform::Bitmap& got,
                                                  const platform::Bitmap& want) {
  if (got.Width() != want.Width() || got.Height() != want.Height())
    return "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height()) +
           ", expected " + std::to_string(want.Width()) + "x" + std::to_string(want.Height());
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x)
      if (!(got.Pixel(x, y) == want.Pixel(x, y)))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return std::nullopt;
}

// A readout of this width: the glyphs of the digits in text from slot first_slot on,
// copied from the digit strip `zece`, and black everywhere else.
inline platform::Bitmap Number(const std::string& text, int first_slot, int width) {
  const platform::Bitmap& strip = Form1->zece.Picture();
  platform::Bitmap out(width, kGlyphHeight);
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int digit = text[k] - '0';
    const int slot = first_slot + int(k);
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int i = 0; i < kGlyphWidth; ++i) {
        const int x = slot * kGlyphWidth + i;
        if (x < width) out.SetPixel(x, y, strip.Pixel(digit * kGlyphWidth + i, y));
      }
  }
  return out;
}

struct Piece {
  std::uint8_t colour;
  int y;
};

// The 60 x 212 preview strip: black, with these tiles at x 0, each the tile picture of its
// colour without its transparent corners, cut off where it leaves the strip.
inline platform::Bitmap Strip(std::initializer_list<Piece> pieces) {
  platform::Bitmap strip(60, 212);
  for (const Piece& p : pieces) {
    const platform::Bitmap& tile = Form1->TilePicture(p.colour)->Picture();
    for (int y = 0; y < tile.Height(); ++y)
      for (int x = 0; x < tile.Width(); ++x) {
        const int sy = p.y + y;
        if (sy < 0 || sy >= strip.Height() || tile.Pixel(x, y) == tile.TransparentColor()) continue;
        strip.SetPixel(x, sy, tile.Pixel(x, y));
      }
  }
  return strip;
}

}  // namespace expected
