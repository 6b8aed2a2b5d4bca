// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting frames straight to an X window: no window-sized buffer of ours or of SDL's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/bitmap.h"

struct SDL_Window;

namespace platform {

// How an X server stores a pixel of a true-colour screen: where each colour goes, how many
// bits a pixel takes in an image, and in which byte order, which may differ from ours on a
// remote display.
struct XPixelFormat {
  unsigned long red_mask = 0, green_mask = 0, blue_mask = 0;
  int bits_per_pixel = 0;
  bool msb_first = false;  // the most significant byte of a pixel comes first
};

// Turns rows of blue, green, red bytes into an image of the server's pixels.
class PixelPacker {
 public:
  // Pixels of 16, 24 or 32 bits whose masks are each one run of bits; nothing else.
  static bool Supports(const XPixelFormat& format);
  explicit PixelPacker(const XPixelFormat& format);

  int BytesPerPixel() const { return bytes_; }
  // The pixel value of a colour, as the server's foreground takes it.
  std::uint32_t Value(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return red_[r] | green_[g] | blue_[b];
  }
  // count pixels from bgr (three bytes each) to out (BytesPerPixel() each).
  void Pack(const std::uint8_t* bgr, int count, std::uint8_t* out) const;

 private:
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
  int bytes_ = 4;
  bool msb_first_ = false;
};

class X11Presenter {
 public:
  // For an SDL window on a true-colour X screen whose pixels PixelPacker writes; nothing
  // elsewhere (another video driver, a screen of 8 bits), where SDL's window surface does
  // the work.
  static std::unique_ptr<X11Presenter> For(SDL_Window* window);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Fills the window but for the rectangle stage with a solid colour. Done by us, after the
  // window shows: a window background would have the X server paint all of a large screen
  // before the window first appears.
  void FillAround(Rect stage, int width, int height, Color c);
  // Puts the rectangles rects of frame into the window, the frame's corner at (at_x, at_y).
  void Present(const Bitmap& frame, int at_x, int at_y, std::span<const Rect> rects);

 private:
  X11Presenter() = default;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform
