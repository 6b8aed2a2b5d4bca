// SPDX-License-Identifier: GPL-3.0-or-later
// Input routing: mouse capture and hover, the focused edit field, and the keys.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/keys.h"

namespace platform {

void TForm::SetFocus(TEdit* edit) {
  if (focused_ == edit) return;
  if (focused_) focused_->Changed();  // its caret goes
  focused_ = edit;
  if (edit) edit->Changed();
  if (Application.HasBackend()) Application.backend().SetTextInput(edit != nullptr);
}

int TForm::LogicalX(int x) const {
  const int corner = Stage().x;
  return corner + scale_.Pixel(x - corner);
}

int TForm::LogicalY(int y) const {
  const int corner = Stage().y;
  return corner + scale_.Pixel(y - corner);
}

TControl* TForm::ControlAt(int x, int y) const {
  auto hit = [x, y](const TControl* c) {
    return c->Visible() && !c->ClickThrough && c->Contains(x, y);
  };
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->IsEdit() && hit(*it)) return *it;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!(*it)->IsEdit() && hit(*it)) return *it;
  return nullptr;
}

void TForm::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  x = LogicalX(x);
  y = LogicalY(y);
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
  TControl* target = ControlAt(x, y);
  captured_ = target;
  if (!target) return;
  if (target->IsEdit()) {
    auto* edit = static_cast<TEdit*>(target);
    edit->SetFocus();
    edit->PlaceCaret(x - edit->Left());
  }
  if (target->OnMouseDown)
    target->OnMouseDown(button, shift, x - target->Left(), y - target->Top());
}

void TForm::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  x = LogicalX(x);
  y = LogicalY(y);
  // The release goes to the control that took the press, wherever the pointer is now.
  TControl* target = captured_;
  captured_ = nullptr;
  if (!target) return;
  const bool inside = target->Contains(x, y);
  if (inside && button == MouseButton::Left && target->OnClick) target->OnClick();
  // The click handler may have hidden or destroyed other controls, never this one.
  if (target->OnMouseUp) target->OnMouseUp(button, shift, x - target->Left(), y - target->Top());
}

void TForm::SetHovered(TControl* now) {
  if (now == hovered_) return;
  TControl* before = hovered_;
  hovered_ = now;
  if (before && before->OnMouseLeave) before->OnMouseLeave();
  if (now && now->OnMouseEnter) now->OnMouseEnter();
  if (Application.HasBackend())
    Application.backend().SetCursor(now ? now->Cursor : CursorShape::Default);
}

void TForm::MouseMove(int x, int y) {
  x = LogicalX(x);
  y = LogicalY(y);
  TControl* now = captured_ ? captured_ : ControlAt(x, y);
  if (captured_ && !captured_->Contains(x, y)) now = nullptr;
  SetHovered(now);
}

void TForm::MouseLeave() {
  // A press in progress keeps its capture: the release still goes where the press went.
  SetHovered(nullptr);
}

void TForm::KeyDown(int key, ShiftState shift, bool repeat) {
  // While the edit field has the focus, keyboard keys go to it alone, repeats included. A
  // controller's buttons and stick are never text: they go to the window, whose handler keeps
  // the stick's state whatever has the focus.
  if (focused_ && !IsControllerKey(key)) {
    focused_->KeyDown(key, shift);
    return;
  }
  // A held key gives one command.
  if (repeat) return;
  if (OnKeyDown) OnKeyDown(key, shift);
}

void TForm::TextInput(const std::string& utf8) {
  if (focused_) focused_->TextInput(utf8);
}

}  // namespace platform
