// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: input comes from the test, time from a virtual clock.
#include "platform/application.h"
#include "platform/form.h"
#include "platform/headless.h"

namespace platform {

std::vector<Monitor> HeadlessBackend::Monitors() {
  // Until ChangeMonitors gives a list, the whole screen stands in as one monitor without panels,
  // so the result is never empty.
  if (!monitors_.empty()) return monitors_;
  const Rect all{0, 0, screen_.width, screen_.height};
  return {{all, all, ""}};
}

void HeadlessBackend::PlaceWindow(TForm& form) {
  Window& w = windows_[&form];
  // A window not on show records nothing here; ShowWindow takes the form's values afresh when it
  // appears.
  if (!w.shown) return;
  w.shown_at = {form.Left, form.Top, form.ClientWidth, form.ClientHeight};
  w.framed = !form.BorderNone && form.WindowState != TWindowState::FullScreen;
  w.full_screen = form.WindowState == TWindowState::FullScreen;
  w.min_width = form.MinWidth;
}

void HeadlessBackend::ShowWindow(TForm& form) {
  Window& w = windows_[&form];
  w.shown = true;
  w.shown_at = {form.Left, form.Top, form.ClientWidth, form.ClientHeight};
  w.framed = !form.BorderNone && form.WindowState != TWindowState::FullScreen;
  w.full_screen = form.WindowState == TWindowState::FullScreen;
  w.min_width = form.MinWidth;
  // What the window system paints before any frame arrives: the window's background.
  if (w.screen.Width() != form.ClientWidth || w.screen.Height() != form.ClientHeight)
    w.screen = Bitmap(form.ClientWidth, form.ClientHeight, form.Color);
  focus_ = &form;  // a window that appears takes the keyboard, as under a window manager
}

void HeadlessBackend::HideWindow(TForm& form) {
  windows_[&form].shown = false;
  // Only the focused window's hiding clears the focus; TApplication::HideForm may then hand it to
  // the main window.
  if (focus_ == &form) focus_ = nullptr;
}

void HeadlessBackend::Present(TForm& form, const Bitmap& frame, std::span<const Rect> rects) {
  Window& w = windows_[&form];
  ++w.presents;
  // The frame holds the stage, which lies at its own place in the window.
  const Rect at = form.DeviceStage();
  // Holds the rects of the latest call only, in window coordinates: with the stage at (100, 20), a
  // rect at (10, 5) is kept at (110, 25).
  w.last_rects.clear();
  for (const Rect& r : rects) w.last_rects.push_back(Offset(r, at.x, at.y));
  // A size changed since the last frame drops the old pixels, so parts outside rects show the
  // background colour until they are presented.
  if (w.screen.Width() != form.ClientWidth || w.screen.Height() != form.ClientHeight)
    w.screen = Bitmap(form.ClientWidth, form.ClientHeight, form.Color);
  for (const Rect& r : w.last_rects) w.screen.Draw(at.x, at.y, frame, r);  // never keyed
}

bool HeadlessBackend::PollEvent(InputEvent& event) {
  if (queue_.empty()) return false;
  event = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

bool HeadlessBackend::WaitUntil(std::optional<std::uint64_t> deadline) {
  // Pending input returns at once and leaves the clock alone, so it is handled at the present
  // virtual time.
  if (!queue_.empty()) return true;
  // This false is what ends TApplication::Run when the queue is empty and no timer is enabled.
  if (!deadline) return false;  // no input will ever come, and no timer is due
  // The wait takes no real time: at 1000, a deadline of 1100 jumps the clock to 1100, while one of
  // 900 leaves it at 1000, so time never runs backwards.
  if (*deadline > now_) now_ = *deadline;
  ++wakeups_;
  return true;
}

namespace {

InputEvent Mouse(InputEvent::Kind kind, TForm& form, int x, int y, MouseButton button) {
  InputEvent e;
  e.kind = kind;
  e.form = &form;
  e.x = x;
  e.y = y;
  e.button = button;
  return e;
}

}  // namespace

void HeadlessBackend::MouseDown(TForm& form, int x, int y, MouseButton button) {
  // The move goes first, so the form learns where the pointer is before the button changes there,
  // as with a real mouse.
  Post(Mouse(InputEvent::Kind::MouseMove, form, x, y, button));
  Post(Mouse(InputEvent::Kind::MouseDown, form, x, y, button));
}

void HeadlessBackend::MouseUp(TForm& form, int x, int y, MouseButton button) {
  Post(Mouse(InputEvent::Kind::MouseMove, form, x, y, button));
  Post(Mouse(InputEvent::Kind::MouseUp, form, x, y, button));
}

void HeadlessBackend::MouseMove(TForm& form, int x, int y) {
  // The button only fills the parameter; Dispatch passes just x and y on for a move.
  Post(Mouse(InputEvent::Kind::MouseMove, form, x, y, MouseButton::Left));
}

// With repeat set, Dispatch skips OnShortcutKey but still hands the key to the form.
void HeadlessBackend::KeyDown(TForm& form, int key, ShiftState shift, bool repeat, int us_letter) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.form = &form;
  e.key = key;
  e.us_letter = us_letter;
  e.shift = shift;
  e.repeat = repeat;
  Post(std::move(e));
}

void HeadlessBackend::MouseLeave(TForm& form) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseLeave;
  e.form = &form;
  Post(std::move(e));
}

void HeadlessBackend::CloseWindow(TForm& form) {
  InputEvent e;
  e.kind = InputEvent::Kind::Close;
  e.form = &form;
  Post(std::move(e));
}

// The whole string travels as one Text event, with no KeyDown before it.
void HeadlessBackend::Type(TForm& form, const std::string& utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.form = &form;
  e.text = utf8;
  Post(std::move(e));
}

void HeadlessBackend::ResizeWindow(TForm& form, int width, int height) {
  InputEvent e;
  e.kind = InputEvent::Kind::Resize;
  e.form = &form;
  // A Resize event carries the new size in x and y. The form and the window record keep their old
  // size here; the form hears of the new one when the event is dispatched.
  e.x = width;
  e.y = height;
  queue_.push_back(std::move(e));
}

void HeadlessBackend::MoveWindow(TForm& form, int left, int top) {
  InputEvent e;
  e.kind = InputEvent::Kind::Move;
  e.form = &form;
  e.x = left;
  e.y = top;
  queue_.push_back(std::move(e));
}

void HeadlessBackend::ChangeMonitors(std::vector<Monitor> monitors) {
  // Stored before the event is posted, so a handler that asks Monitors() already gets the new
  // list; an empty one brings back the single screen-sized monitor.
  monitors_ = std::move(monitors);
  InputEvent e;
  e.kind = InputEvent::Kind::MonitorsChanged;
  // Null while there are no forms; Dispatch then finds no matching form and drops the event.
  e.form = Application.MainForm();
  Post(std::move(e));
}

void HeadlessBackend::Quit() {
  // A default InputEvent is a Quit with no form, which Dispatch handles before it looks for one.
  Post(InputEvent{});
}

}  // namespace platform
