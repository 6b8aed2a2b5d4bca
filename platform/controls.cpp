// Forms and controls: placement, painting order, mouse capture, focus and key routing.
#include "platform/controls.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace platform {

// ---- TControl ----

TControl::TControl(TForm& owner, std::string name) : Name(std::move(name)), owner_(owner) {
  owner_.Add(this);
}

TControl::~TControl() {
  owner_.Remove(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible && IsEdit() && owner_.focused_ == this) owner_.SetFocus(nullptr);
  Changed();
}

void TControl::Changed() {
  owner_.Invalidate();
}

// ---- TImage ----

void TImage::SetTransparent(bool on) {
  transparent_ = on;
  if (picture_) picture_->Transparent = on;
  Changed();
}

void TImage::SetPicture(Bitmap picture) {
  picture_ = std::move(picture);
  if (transparent_) picture_->Transparent = true;
  Changed();
}

void TImage::ClearPicture() {
  picture_.reset();
  Changed();
}

const Bitmap& TImage::Picture() const {
  static const Bitmap kNone;
  return picture_ ? *picture_ : kNone;
}

Bitmap& TImage::Canvas() {
  if (!picture_) SetPicture(Bitmap(Width(), Height()));
  return *picture_;
}

void TImage::Paint(Bitmap& frame) {
  if (!picture_) return;
  // The bitmap's own flag decides, as it does for copies the game draws of it.
  frame.Draw(Left(), Top(), *picture_);
  painted_generation_ = picture_->Generation();
}

bool TImage::NeedsPaint() const {
  return Visible() && picture_ && picture_->Generation() != painted_generation_;
}

// ---- TLabel ----

void TLabel::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  text_ready_ = false;
  Changed();
}

void TLabel::SetFont(const TFont& font) {
  font_ = font;
  text_ready_ = false;
  Changed();
}

void TLabel::SetFontColor(platform::Color color) {
  if (font_.color == color) return;
  font_.color = color;
  Changed();
}

void TLabel::Paint(Bitmap& frame) {
  const Rect box{Left(), Top(), Width(), Height()};
  if (!Transparent) frame.FillRect(box, Color);
  if (!text_ready_) {
    text_ = RenderText(caption_, font_);
    text_ready_ = true;
  }
  DrawText(frame, box, text_, font_.color, Alignment);
}

// ---- TEdit ----

namespace {

// Length in characters of UTF-8 text.
int CharCount(const std::string& s) {
  return int(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void PopLastChar(std::string& s) {
  while (!s.empty()) {
    const bool lead = (s.back() & 0xC0) != 0x80;
    s.pop_back();
    if (lead) break;
  }
}

}  // namespace

void TEdit::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void TEdit::SetFocus() {
  Owner().SetFocus(this);
}

bool TEdit::Focused() const {
  return Owner().ActiveEdit() == this;
}

void TEdit::KeyDown(int key, ShiftState shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
  if (key == VK_BACK && !text_.empty()) {
    PopLastChar(text_);
    Changed();
  }
}

void TEdit::TextInput(const std::string& utf8) {
  std::string text = text_;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = 1;
    while (i + n < utf8.size() && (utf8[i + n] & 0xC0) == 0x80) ++n;
    if (MaxLength > 0 && CharCount(text) >= MaxLength) break;
    if (static_cast<unsigned char>(utf8[i]) >= 0x20) text.append(utf8, i, n);
    i += n;
  }
  SetText(std::move(text));
}

void TEdit::Paint(Bitmap& frame) {
  const Rect box{Left(), Top(), Width(), Height()};
  frame.FillRect(box, Color);
  const Rect inner{box.x + 2, box.y, box.w - 4, box.h};
  DrawText(frame, inner, text_, Font, TAlignment::Left);
  if (Focused()) {
    // A steady caret: blinking would keep the idle program painting.
    const int x = inner.x + std::min(TextWidth(text_, Font), inner.w - 1);
    frame.FillRect({x, box.y + 1, 1, box.h - 2}, Font.color);
  }
}

// ---- TForm ----

TForm::TForm(std::string caption) : Caption(std::move(caption)) {}

TForm::~TForm() {
  if (visible_ && Application.HasBackend()) Application.HideForm(*this);
}

void TForm::Remove(TControl* control) {
  std::erase(controls_, control);
  if (captured_ == control) captured_ = nullptr;
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) focused_ = nullptr;
}

void TForm::Show() {
  if (visible_) return;
  visible_ = true;
  dirty_ = true;
  if (Application.HasBackend()) Application.ShowForm(*this);
  if (OnShow) OnShow();
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (Application.HasBackend()) Application.HideForm(*this);
}

void TForm::SetFocus(TEdit* edit) {
  if (focused_ == edit) return;
  focused_ = edit;
  dirty_ = true;
  if (Application.HasBackend()) Application.backend().SetTextInput(edit != nullptr);
}

bool TForm::Compose() {
  bool changed = dirty_;
  for (const TControl* c : controls_) changed = changed || c->NeedsPaint();
  if (!changed && frame_.Width() == ClientWidth && frame_.Height() == ClientHeight) return false;
  if (frame_.Width() != ClientWidth || frame_.Height() != ClientHeight)
    frame_ = Bitmap(ClientWidth, ClientHeight, Color);
  else
    frame_.FillRect({0, 0, ClientWidth, ClientHeight}, Color);
  for (TControl* c : controls_)
    if (c->Visible() && !c->IsEdit()) c->Paint(frame_);
  for (TControl* c : controls_)
    if (c->Visible() && c->IsEdit()) c->Paint(frame_);
  dirty_ = false;
  return true;
}

TControl* TForm::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->IsEdit() && (*it)->Visible() && (*it)->Contains(x, y)) return *it;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!(*it)->IsEdit() && (*it)->Visible() && (*it)->Contains(x, y)) return *it;
  return nullptr;
}

void TForm::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  TControl* target = ControlAt(x, y);
  captured_ = target;
  if (!target) return;
  if (target->IsEdit()) static_cast<TEdit*>(target)->SetFocus();
  if (target->OnMouseDown)
    target->OnMouseDown(button, shift, x - target->Left(), y - target->Top());
}

void TForm::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  // The release goes to the control that took the press, wherever the pointer is now.
  TControl* target = captured_;
  captured_ = nullptr;
  if (!target) return;
  const bool inside = target->Contains(x, y);
  if (inside && button == MouseButton::Left && target->OnClick) target->OnClick();
  // The click handler may have hidden or destroyed other controls, never this one.
  if (target->OnMouseUp) target->OnMouseUp(button, shift, x - target->Left(), y - target->Top());
}

void TForm::MouseMove(int x, int y) {
  TControl* now = captured_ ? captured_ : ControlAt(x, y);
  if (captured_ && !captured_->Contains(x, y)) now = nullptr;
  if (now == hovered_) return;
  TControl* before = hovered_;
  hovered_ = now;
  if (before && before->OnMouseLeave) before->OnMouseLeave();
  if (now && now->OnMouseEnter) now->OnMouseEnter();
  if (Application.HasBackend())
    Application.backend().SetCursor(now ? now->Cursor : CursorShape::Default);
}

void TForm::KeyDown(int key, ShiftState shift) {
  // While the edit field has the focus, keys go to it alone.
  if (focused_) {
    focused_->KeyDown(key, shift);
    return;
  }
  if (OnKeyDown) OnKeyDown(key, shift);
}

void TForm::TextInput(const std::string& utf8) {
  if (focused_) focused_->TextInput(utf8);
}

}  // namespace platform
