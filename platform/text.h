// SPDX-License-Identifier: GPL-3.0-or-later
// Text on bitmaps, anti-aliased, in a bold or regular sans-serif face.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/scale.h"

namespace platform {

struct TFont {
  int height = 13;  // character height in pixels (the em)
  bool bold = false;
  bool underline = false;
  Color color{};
  friend bool operator==(const TFont&, const TFont&) = default;
};

// The same face at its size times the scale, rounded.
inline TFont Scaled(TFont font, Scale scale) {
  font.height = scale.Length(font.height);
  return font;
}

// The face for text in a room `room` logical pixels wide, drawn at scale: its size times the
// scale, rounded, and a pixel smaller at a time while the text would not fit the room at that
// scale though it fits at 1. A rounded size may ask for more than the scale does, and a hinted
// face is not quite proportional to its size.
TFont ScaledToFit(const std::string& utf8, TFont font, Scale scale, int room);

enum class TAlignment { Left, Center, Right };

// One line of text rendered once: its anti-aliased coverage, 0 to 255 a pixel, rows top
// first. Empty without a usable font.
struct TextImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};
TextImage RenderText(const std::string& utf8, const TFont& font);
// One line in a face linked into the program, named by its file ("DejaVuSerif-Bold.ttf"), at
// point_size with the face's own style: the pictures' lettering. Empty without that face.
TextImage RenderFaceText(std::string_view face, int point_size, const std::string& utf8);
// The bytes of a face linked into the program; empty when there is none of that name.
std::span<const std::uint8_t> LinkedFace(std::string_view face);
// The libraries that draw the text, one line each: "SDL_ttf X.Y.Z", "FreeType ..." and
// "HarfBuzz ...". Another FreeType may hint a glyph a shade apart.
std::string TextLibraries();

// Blends rendered text in color into box (clipped to it, and to clip when given), aligned
// horizontally, top-aligned.
void DrawText(Bitmap& target, Rect box, const TextImage& text, Color color, TAlignment alignment);
void DrawText(Bitmap& target, Rect box, const TextImage& text, Color color, TAlignment alignment,
              Rect clip);
// Renders and draws in one go, for text that changes as often as it is drawn.
void DrawText(Bitmap& target, Rect box, const std::string& utf8, const TFont& font,
              TAlignment alignment);
// Closes every face and shuts SDL_ttf down; the program calls it once on its way out. Text
// drawn afterwards opens the faces again.
void CloseFaces();

// Width in pixels of the text in that font; 0 without a font.
int TextWidth(const std::string& utf8, const TFont& font);

}  // namespace platform
