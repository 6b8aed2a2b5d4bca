// Presenting frames straight to an X window: no window-sized buffer of ours or of SDL's.
#pragma once

#include <memory>
#include <span>

#include "platform/bitmap.h"

struct SDL_Window;

namespace platform {

class X11Presenter {
 public:
  // For an SDL window on an X screen of 24 bits; nothing elsewhere (another video driver,
  // another depth), where SDL's window surface does the work.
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
