// Text on bitmaps, anti-aliased, in a bold or regular sans-serif face.
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/controls.h"

namespace platform {

// Draws one line of text into box (clipped to it), aligned horizontally, top-aligned,
// blending the glyphs' coverage over what the bitmap holds. Without a usable font
// nothing is drawn.
void DrawText(Bitmap& target, Rect box, const std::string& utf8, const TFont& font,
              TAlignment alignment);
// Width in pixels of the text in that font; 0 without a font.
int TextWidth(const std::string& utf8, const TFont& font);

}  // namespace platform
