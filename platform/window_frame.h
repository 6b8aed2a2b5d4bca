// SPDX-License-Identifier: GPL-3.0-or-later
// A window manager that has just put its frame around a window places the frame, not the
// client area, where it was asked; SDL allows for the frame only once it has read the
// frame's size, which may come after the move. The place to ask for again follows from what
// was asked and where the window came out, whatever SDL knew of the frame then and knows now.
#pragma once

namespace platform {

// A place on the screen, or a frame's left and top.
struct Point {
  int x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

// A report further off than this is a place the window manager chose itself.
inline constexpr int kMostFrame = 160;

// The client area was asked at `want` while SDL took `allowed_then` off for the frame, and
// came out at `got`; SDL now takes `allowed_now` off. Gives the place to ask SDL for so that
// the client area lies at `want`: the frame the window manager put there is what `got` lies
// beyond `want`, plus what SDL took off. A window placed elsewhere is only asked for again.
inline Point PlaceToAsk(Point want, Point got, Point allowed_then, Point allowed_now) {
  const Point frame{got.x - want.x + allowed_then.x, got.y - want.y + allowed_then.y};
  if (frame.x < 0 || frame.x > kMostFrame || frame.y < 0 || frame.y > kMostFrame) return want;
  return {want.x - frame.x + allowed_now.x, want.y - frame.y + allowed_now.y};
}

}  // namespace platform
