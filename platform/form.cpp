// SPDX-License-Identifier: GPL-3.0-or-later
// A form: its controls in creation order, showing and hiding its window.
#include "platform/form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/keys.h"

namespace platform {

// Keeps a form's state and its window in step. Show and Hide change visible_ first and then tell
// Application, if it has a backend. Resized and Moved take what the window system reports and
// ignore values already held, so their handlers run only on a real change.
TForm::TForm(std::string caption) : Caption(std::move(caption)) {}

TForm::~TForm() {
  if (visible_ && Application.HasBackend()) Application.HideForm(*this);
}

// The area last painted is kept for repainting, and the input pointers are cleared so that no
// later event reaches the removed control.
void TForm::Remove(TControl* control) {
  std::erase(controls_, control);
  uncovered_.push_back(control->painted_);
  if (captured_ == control) captured_ = nullptr;
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) focused_ = nullptr;
}

void TForm::Show() {
  if (visible_) return;
  // Set before OnShow, so a Hide() in the handler takes effect and a nested Show() returns at
  // once.
  visible_ = true;
  // A full-screen form that was given no monitor yet covers the first.
  if (WindowState == TWindowState::FullScreen && ClientWidth <= 0 && Application.HasBackend()) {
    const Rect first = Application.Monitors().front().bounds;
    Left = first.x;
    Top = first.y;
    ClientWidth = first.w;
    ClientHeight = first.h;
  }
  if (OnShow) OnShow();
  if (!visible_) return;  // the handler hid it again
  full_ = true;
  if (Application.HasBackend()) Application.ShowForm(*this);
}

void TForm::Resized(int width, int height) {
  if (width == ClientWidth && height == ClientHeight) return;
  ClientWidth = width;
  ClientHeight = height;
  full_ = true;
  resend_ = true;
  if (OnResize) OnResize();
}

void TForm::Moved(int left, int top) {
  if (left == Left && top == Top) return;
  Left = left;
  Top = top;
  if (OnMove) OnMove();
}

void TForm::Place() {
  full_ = true;
  resend_ = true;
  if (visible_ && Application.HasBackend()) Application.backend().PlaceWindow(*this);
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  captured_ = nullptr;
  SetHovered(nullptr);
  if (Application.HasBackend()) Application.HideForm(*this);
  // A hidden form shows nothing: its frame (the size of the play area on the screen) is
  // composed whole again when it shows.
  frame_ = Bitmap();
  full_ = true;
  for (TControl* control : controls_)
    if (auto* image = dynamic_cast<TImage*>(control)) image->PackPictureAtScale();
}

}  // namespace platform
