// SPDX-License-Identifier: GPL-3.0-or-later
// What the component layer needs of a window system: the seam between the real SDL2
// backend and the headless one the tests drive.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace platform {

class TForm;

struct ScreenInfo {
  int width = 0, height = 0;
  int bits_per_pixel = 0;  // 0 when it cannot be found out
};

// One monitor: all of it, and what the desktop's panels leave of it (its work area), in the
// coordinates of a form's Left and Top; its name, where the window system gives one (the
// connector or the model), else empty.
struct Monitor {
  Rect bounds, work_area;
  std::string name{};
};

enum class MouseButton { Left, Right, Middle };

// Shift state of a key or mouse event, as a set of bits.
using ShiftState = unsigned;
inline constexpr ShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                            ssMiddle = 32;

struct InputEvent {
  enum class Kind {
    MouseDown,
    MouseUp,
    MouseMove,
    MouseLeave,  // the pointer left the window
    KeyDown,
    Text,
    Quit,    // the program is asked to end
    Close,   // the window manager's close button of one window
    Expose,  // the window's contents were lost: repaint all of it
    Resize,  // the window has a new size, x by y
    Move,    // the window's client area now lies at x, y of the screen
    FocusGained,
    MonitorsChanged,  // a monitor came, went or changed; for the main window
  };
  Kind kind = Kind::Quit;
  TForm* form = nullptr;  // the window it happened in; none for Quit
  int x = 0, y = 0;       // client coordinates, mouse events; the new size, Resize; Move
  MouseButton button = MouseButton::Left;
  ShiftState shift = 0;
  int key = 0;          // virtual-key code, KeyDown
  int us_letter = 0;    // 'A'..'Z' at this key's place on a US keyboard, else 0; KeyDown
  bool repeat = false;  // KeyDown sent again by a held key
  std::string text;     // UTF-8, Text
};

enum class CursorShape { Default, HandPoint };

class Backend {
 public:
  virtual ~Backend() = default;

  virtual ScreenInfo Screen() = 0;
  // Every monitor, the first one first; never empty.
  virtual std::vector<Monitor> Monitors() = 0;
  // Monotonic milliseconds; a virtual clock in the headless backend.
  virtual std::uint64_t Now() = 0;
  // Takes the next pending event without waiting.
  virtual bool PollEvent(InputEvent& event) = 0;
  // Blocks until an event is pending or the clock reaches deadline (forever without one).
  // Returns false when nothing can ever arrive (the headless backend with no deadline).
  virtual bool WaitUntil(std::optional<std::uint64_t> deadline) = 0;

  // Shows the form's window at its bounds (creating it the first time) and hides it.
  virtual void ShowWindow(TForm& form) = 0;
  virtual void HideWindow(TForm& form) = 0;
  // Gives a shown window the form's frame (BorderNone), minimum size, place and size now. A
  // form in TWindowState::FullScreen takes the window manager's full-screen state on the
  // monitor its bounds lie on (without a window manager, its bounds, which cover it).
  virtual void PlaceWindow(TForm& form) = 0;
  // The height of the title bar the window manager put above a shown framed window; 0 while
  // that is not known.
  virtual int CaptionHeight(TForm& form) = 0;
  // Puts the parts rects of the composed frame on screen; the rest of the window keeps
  // what it showed.
  virtual void Present(TForm& form, const Bitmap& frame, std::span<const Rect> rects) = 0;
  virtual void RaiseWindow(TForm& form) = 0;
  // Raises the window and gives it the keyboard.
  virtual void FocusWindow(TForm& form) = 0;

  virtual void SetCursor(CursorShape shape) = 0;
  virtual void SetTextInput(bool on) = 0;
  virtual void SetIcon(const RgbaPicture& icon) = 0;
};

}  // namespace platform
