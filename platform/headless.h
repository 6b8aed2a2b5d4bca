// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: no display, a virtual clock, injected input, readable frames.
//
// The clock moves only when the program waits, so a start-up sequence or a whole game runs
// in no real time and always the same way.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(ScreenInfo screen = {1024, 768, 24}) : screen_(screen) {}

  ScreenInfo Screen() override { return screen_; }
  // Unless set: one monitor, the screen, with no panels.
  std::vector<Monitor> Monitors() override;
  std::uint64_t Now() override { return now_; }
  bool PollEvent(InputEvent& event) override;
  bool WaitUntil(std::optional<std::uint64_t> deadline) override;
  void ShowWindow(TForm& form) override;
  void HideWindow(TForm& form) override;
  void PlaceWindow(TForm& form) override;
  int CaptionHeight(TForm& form) override { return Framed(form) ? caption_height_ : 0; }
  void Present(TForm& form, const Bitmap& frame, std::span<const Rect> rects) override;
  void RaiseWindow(TForm& form) override { ++windows_[&form].raises; }
  void FocusWindow(TForm& form) override { focus_ = &form; }
  void SetCursor(CursorShape shape) override { cursor_ = shape; }
  void SetTextInput(bool on) override { text_input_ = on; }
  void SetIcon(const RgbaPicture& icon) override { icon_ = icon; }

  // ---- for tests ----
  void SetScreen(ScreenInfo screen) { screen_ = screen; }
  void SetMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
  // The monitors change while the program runs: the main window hears of it.
  void ChangeMonitors(std::vector<Monitor> monitors);
  // The title bar a window manager gives framed windows (0: none known).
  void SetCaptionHeight(int height) { caption_height_ = height; }
  void Post(InputEvent event) { queue_.push_back(std::move(event)); }
  void MouseDown(TForm& form, int x, int y, MouseButton button = MouseButton::Left);
  void MouseUp(TForm& form, int x, int y, MouseButton button = MouseButton::Left);
  void MouseMove(TForm& form, int x, int y);
  // us_letter: the letter at the key's place on a US keyboard, as the window system reports
  // it beside the layout's key code (0: none, or the same as key).
  void KeyDown(TForm& form, int key, ShiftState shift = 0, bool repeat = false, int us_letter = 0);
  void Type(TForm& form, const std::string& utf8);
  void MouseLeave(TForm& form);
  void CloseWindow(TForm& form);
  // The window manager gives the window a new size.
  void ResizeWindow(TForm& form, int width, int height);
  // The window manager moves the window's client area to (left, top).
  void MoveWindow(TForm& form, int left, int top);
  void Quit();

  bool WindowShown(TForm& form) { return windows_[&form].shown; }
  // Where the window appeared when it was last shown, in screen coordinates.
  Rect ShownAt(TForm& form) { return windows_[&form].shown_at; }
  // Whether the window had the window manager's frame when last shown or placed.
  bool Framed(TForm& form) { return windows_[&form].framed; }
  // Whether the window had the window manager's full-screen state when last shown or placed.
  bool FullScreen(TForm& form) { return windows_[&form].full_screen; }
  int MinWidth(TForm& form) { return windows_[&form].min_width; }
  int Presents(TForm& form) { return windows_[&form].presents; }
  // The rectangles of the last present, and the window as the presents left it: what a
  // real window would show.
  const std::vector<Rect>& LastPresented(TForm& form) { return windows_[&form].last_rects; }
  const Bitmap& WindowImage(TForm& form) { return windows_[&form].screen; }
  int Raises(TForm& form) { return windows_[&form].raises; }
  // The window with the keyboard focus; none after the focused window hides.
  TForm* Focused() const { return focus_; }
  CursorShape Cursor() const { return cursor_; }
  bool TextInputOn() const { return text_input_; }
  // How many times a wait ended at its deadline: each is a wakeup of an idle program.
  int Wakeups() const { return wakeups_; }
  const RgbaPicture& Icon() const { return icon_; }

 private:
  struct Window {
    bool shown = false;
    Rect shown_at;
    bool framed = false;
    bool full_screen = false;
    int min_width = 0;
    int presents = 0;
    int raises = 0;
    std::vector<Rect> last_rects;
    Bitmap screen;
  };
  ScreenInfo screen_;
  std::uint64_t now_ = 0;
  int wakeups_ = 0;
  int caption_height_ = 0;
  std::deque<InputEvent> queue_;
  std::vector<Monitor> monitors_;
  std::map<TForm*, Window> windows_;
  TForm* focus_ = nullptr;
  CursorShape cursor_ = CursorShape::Default;
  bool text_input_ = false;
  RgbaPicture icon_;
};

}  // namespace platform
