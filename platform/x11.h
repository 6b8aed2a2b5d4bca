// Presenting frames straight to an X window: no window-sized buffer, the background painted
// by the X server.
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

  // The colour the X server paints wherever no frame is put.
  void SetBackground(Color c);
  // Puts the rectangles rects of frame into the window, the frame's corner at (at_x, at_y).
  void Present(const Bitmap& frame, int at_x, int at_y, std::span<const Rect> rects);

 private:
  X11Presenter() = default;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform
