// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of a stage and its mapping from logical pixels to the screen's, and back.
//
// A scale counts in twentieths (n = 36 is 1.8), from 1 up. Logical coordinates never change
// with it: only this mapping does, in integer arithmetic. Edge v (an offset from the stage's
// corner, in logical pixels) lies at floor(v * n / 20 + 1/2) screen pixels from it, and a
// screen pixel belongs to the logical pixel whose square covers it. Rectangles map edge by
// edge, so neighbours that share an edge share it on the screen too: no gap, no overlap.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"

namespace platform {

struct Scale {
  static constexpr int kUnit = 20;  // twentieths: the steps a scale comes in
  int n = kUnit;                    // at least kUnit

  bool IsOne() const { return n == kUnit; }
  friend bool operator==(Scale, Scale) = default;

  // The screen offset of logical edge v.
  constexpr int Edge(int v) const { return int(FloorDiv(std::int64_t(v) * n + kUnit / 2, kUnit)); }
  // The logical pixel whose square holds screen pixel d: the v with Edge(v) <= d < Edge(v + 1).
  constexpr int Pixel(int d) const {
    return int(FloorDiv(std::int64_t(d) * kUnit + (kUnit / 2 - 1), n));
  }
  // A length from the stage's corner: Edge of it.
  constexpr int Size(int length) const { return Edge(length); }
  // A rectangle of offsets from the stage's corner, on the screen.
  constexpr Rect Map(Rect r) const {
    const int x0 = Edge(r.x), y0 = Edge(r.y);
    return {x0, y0, Edge(r.x + r.w) - x0, Edge(r.y + r.h) - y0};
  }
  // The logical rectangle (offsets from the corner) whose pixels' squares cover the screen
  // rectangle r: the smallest whose Map holds r.
  constexpr Rect Unmap(Rect r) const {
    if (r.w <= 0 || r.h <= 0) return {};
    const int x0 = Pixel(r.x), y0 = Pixel(r.y);
    return {x0, y0, Pixel(r.x + r.w - 1) + 1 - x0, Pixel(r.y + r.h - 1) + 1 - y0};
  }
  // A font size or a thin line, round(v * n / 20), at least 1 for a v of at least 1.
  constexpr int Length(int v) const {
    const int l = Edge(v);
    return v > 0 && l < 1 ? 1 : l;
  }

 private:
  static constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
  }
};

// The scale as a player writes it: "1", "1.8", "2.35".
std::string ScaleText(Scale s);

}  // namespace platform
