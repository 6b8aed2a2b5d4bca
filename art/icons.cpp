// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop icon at each size of the hicolor theme: a dark hexagonal field holding seven
// gems, the wild silver one in the middle. Drawn at each size, not scaled from one picture.
#include <algorithm>
#include <cmath>

#include "art/pictures.h"

namespace art {

namespace {

// A hexagon with flat top and bottom around (cx, cy), r from the centre to a corner.
Shape FlatHex(double cx, double cy, double r) {
  const double h = r * std::sqrt(3.0) / 2;
  return Polygon({{cx - r / 2, cy - h},
                  {cx + r / 2, cy - h},
                  {cx + r, cy},
                  {cx + r / 2, cy + h},
                  {cx - r / 2, cy + h},
                  {cx - r, cy}});
}

}  // namespace

std::vector<std::uint8_t> AppIconPixels(int size) {
  const double s = size, c = s / 2;
  const Shape field = FlatHex(c, c, 0.49 * s);
  const Rgbf rim = Hex(0x5A0A0C);
  // The edge colour under the whole canvas, so the anti-aliased edge fades to it, not to black.
  Canvas canvas(size, size, rim);
  canvas.Fill(field, Bevel(field, Solid(Hex(0x2A0506)), std::max(1.0, 0.035 * s), 0.6), 3);
  const double r = 0.13 * s, d = 0.27 * s;
  // Centre, then the six neighbours of a flat-topped hexagonal grid: up, down and the four
  // diagonals at 30 degrees.
  const struct {
    double dx, dy;
    int colour;
  } gems[] = {{0, 0, 7},
              {0, -d, 1},
              {d * std::sqrt(3.0) / 2, -d / 2, 2},
              {d * std::sqrt(3.0) / 2, d / 2, 3},
              {0, d, 5},
              {-d * std::sqrt(3.0) / 2, d / 2, 4},
              {-d * std::sqrt(3.0) / 2, -d / 2, 6}};
  for (const auto& g : gems) {
    const double x = c + g.dx, y = c + g.dy;
    DrawGem(canvas, FlatHex(x, y, r), TileColour(g.colour), std::max(0.6, 0.025 * s),
            {x - 0.35 * r, y - 0.4 * r}, 0.35 * r);
  }
  const TextMask alpha = ShapeMask(field, size, size);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(std::size_t(size) * size * 4);
  auto byte = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Rgbf p = canvas.At(x, y);
      rgba.insert(rgba.end(),
                  {byte(p.r), byte(p.g), byte(p.b), byte(alpha.alpha[std::size_t(y) * size + x])});
    }
  return rgba;
}

}  // namespace art
