// The headless backend: input comes from the test, time from a virtual clock.
#include "platform/headless.h"

namespace platform {

bool HeadlessBackend::PollEvent(InputEvent& event) {
  if (queue_.empty()) return false;
  event = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

bool HeadlessBackend::WaitUntil(std::optional<std::uint64_t> deadline) {
  if (!queue_.empty()) return true;
  if (!deadline) return false;  // no input will ever come, and no timer is due
  if (*deadline > now_) now_ = *deadline;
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
  Post(Mouse(InputEvent::Kind::MouseMove, form, x, y, button));
  Post(Mouse(InputEvent::Kind::MouseDown, form, x, y, button));
}

void HeadlessBackend::MouseUp(TForm& form, int x, int y, MouseButton button) {
  Post(Mouse(InputEvent::Kind::MouseMove, form, x, y, button));
  Post(Mouse(InputEvent::Kind::MouseUp, form, x, y, button));
}

void HeadlessBackend::MouseMove(TForm& form, int x, int y) {
  Post(Mouse(InputEvent::Kind::MouseMove, form, x, y, MouseButton::Left));
}

void HeadlessBackend::KeyDown(TForm& form, int key, ShiftState shift) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.form = &form;
  e.key = key;
  e.shift = shift;
  Post(std::move(e));
}

void HeadlessBackend::Type(TForm& form, const std::string& utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.form = &form;
  e.text = utf8;
  Post(std::move(e));
}

void HeadlessBackend::Quit() {
  Post(InputEvent{});
}

}  // namespace platform
