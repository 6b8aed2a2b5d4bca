// SPDX-License-Identifier: GPL-3.0-or-later
// 24-bit bitmaps with row access, and the colour-key drawing the game's pictures rely on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Color, Color) = default;
};

constexpr Color Rgb(std::uint32_t rrggbb) {
  return Color{std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb)};
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(Rect, Rect) = default;
};

// The part two rectangles share; empty when they do not meet.
Rect Intersect(Rect a, Rect b);
// The smallest rectangle holding both; an empty one adds nothing.
Rect Union(Rect a, Rect b);
inline Rect Offset(Rect r, int dx, int dy) {
  return {r.x + dx, r.y + dy, r.w, r.h};
}

// A picture of Width x Height pixels, three bytes each in the order blue, green, red,
// rows top first. Transparent marks a colour-keyed bitmap: when it is drawn, the pixels of
// the colour of its bottom-left pixel (read at the moment of drawing) are left out.
//
// A bitmap keeps the rectangle its writes have touched since someone last took it, so the
// window that shows it repaints that part alone. A copy counts as changed all over.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = {});
  Bitmap(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(const Bitmap& other);
  Bitmap& operator=(Bitmap&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  bool Transparent = false;

  // Row y as Width() * 3 bytes: blue, green, red. Asking for it writable counts as a change
  // of the whole row.
  std::uint8_t* ScanLine(int y);
  const std::uint8_t* ScanLine(int y) const;

  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  Color TransparentColor() const { return Pixel(0, height_ - 1); }

  // Fills r, clipped to the bitmap, with a solid colour.
  void FillRect(Rect r, Color c);
  // Draws src with its top-left corner at (x, y), clipped to this bitmap (negative
  // positions included) and to clip; a transparent src leaves out its key colour.
  void Draw(int x, int y, const Bitmap& src);
  void Draw(int x, int y, const Bitmap& src, Rect clip);
  // src smoothly enlarged (bilinear) to fill the rectangle to, clipped to this bitmap and to
  // clip. A pixel's colour depends on its place in to alone, not on the clip. A transparent
  // src leaves as much of what lies beneath as its key colour weighs in the pixel. Drawn at
  // its own size, src is copied as Draw copies it.
  void DrawEnlarged(const Bitmap& src, Rect to, Rect clip);

  // The part written since the last TakeChanged. A write over the key pixel of a
  // transparent bitmap changes how all of it draws, so it counts as the whole bitmap.
  Rect Changed() const { return changed_; }
  Rect TakeChanged();

 private:
  void MarkChanged(Rect r);
  Rect Whole() const { return {0, 0, width_, height_}; }

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  Rect changed_;
};

// Reads an uncompressed 24-bit Windows BMP (40-byte information header, bottom-up or
// top-down rows). Anything else, or a damaged file, gives nothing.
std::optional<Bitmap> LoadBmp(std::span<const std::uint8_t> bytes);

// Writes a bitmap as an uncompressed 24-bit BMP, bottom row first.
std::vector<std::uint8_t> SaveBmp(const Bitmap& bmp);

// A picture with an alpha channel, four bytes a pixel (red, green, blue, alpha), rows top
// first: the windows' icon, which the caption and the taskbar lay over their own colours.
struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const RgbaPicture&, const RgbaPicture&) = default;
};

// Writes one as a 32-bit BMP with its alpha channel (a version 4 header with the channels'
// masks), bottom row first; reads back that form, bottom-up or top-down rows. Anything else,
// or a damaged file, gives nothing.
std::vector<std::uint8_t> SaveBmpWithAlpha(const RgbaPicture& picture);
std::optional<RgbaPicture> LoadBmpWithAlpha(std::span<const std::uint8_t> bytes);

}  // namespace platform
