// Forms and the controls laid on them: pictures, labels and the one-line edit field.
//
// A form keeps its controls in creation order and paints them in that order, later over
// earlier, with edit fields above everything. It composes the whole picture off screen and
// presents it once, and only when something changed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/text.h"

namespace platform {

class TForm;
class TEdit;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(MouseButton button, ShiftState shift, int X, int Y)>;
// Key handlers may set key to 0 to swallow it, as the classic handlers do.
using TKeyEvent = std::function<void(int& key, ShiftState shift)>;

class TControl {
 public:
  TControl(TForm& owner, std::string name);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string Name;
  TForm& Owner() const { return owner_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  bool Contains(int x, int y) const {
    return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
  }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  CursorShape Cursor = CursorShape::Default;

  TMouseEvent OnMouseDown, OnMouseUp;
  TNotifyEvent OnClick, OnMouseEnter, OnMouseLeave;

  // Paints the control onto its form's frame at its own position.
  virtual void Paint(Bitmap& frame) = 0;
  // True when something the control shows changed since it was last painted.
  virtual bool NeedsPaint() const { return false; }
  virtual bool IsEdit() const { return false; }

 protected:
  void Changed();

 private:
  TForm& owner_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
};

// A picture control: shows its bitmap at the bitmap's own size from its top-left corner.
class TImage : public TControl {
 public:
  using TControl::TControl;

  // Setting Transparent on the control marks its bitmap transparent too, so every copy the
  // game draws of it leaves out the key colour.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);

  bool HasPicture() const { return picture_.has_value(); }
  void SetPicture(Bitmap picture);
  void ClearPicture();
  // The picture; an empty bitmap when there is none.
  const Bitmap& Picture() const;
  // The bitmap to draw on. A control without a picture gets a blank bitmap of its own size.
  Bitmap& Canvas();

  void Paint(Bitmap& frame) override;
  bool NeedsPaint() const override;

 private:
  std::optional<Bitmap> picture_;
  bool transparent_ = false;
  std::uint64_t painted_generation_ = ~std::uint64_t{0};
};

class TLabel : public TControl {
 public:
  using TControl::TControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  void SetFontColor(platform::Color color);
  TAlignment Alignment = TAlignment::Left;
  // A transparent label paints its text only; an opaque one fills its box with Color first.
  bool Transparent = true;
  platform::Color Color{};

  void Paint(Bitmap& frame) override;

 private:
  std::string caption_;
  TFont font_;
  // The caption rendered once per caption and face: a window composes far more often.
  TextImage text_;
  bool text_ready_ = false;
};

class TEdit : public TControl {
 public:
  using TControl::TControl;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  int MaxLength = 0;  // characters; 0 means no limit
  TFont Font;
  platform::Color Color = Rgb(0xFFFFFF);
  TKeyEvent OnKeyDown;

  void SetFocus();
  bool Focused() const;

  // Input from the form while the field has the focus.
  void KeyDown(int key, ShiftState shift);
  void TextInput(const std::string& utf8);

  void Paint(Bitmap& frame) override;
  bool IsEdit() const override { return true; }

 private:
  std::string text_;
};

enum class TWindowState { Normal, Maximized };

class TForm {
 public:
  explicit TForm(std::string caption);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Caption;
  platform::Color Color{};
  bool BorderNone = true;
  bool StayOnTop = false;
  bool DoubleBuffered = false;  // we always compose off screen; kept for the creation order
  TWindowState WindowState = TWindowState::Normal;

  int Left = 0, Top = 0, ClientWidth = 0, ClientHeight = 0;

  TNotifyEvent OnShow;
  TKeyEvent OnKeyDown;

  bool Visible() const { return visible_; }
  void Show();
  void Hide();

  const std::vector<TControl*>& Controls() const { return controls_; }
  TEdit* ActiveEdit() const { return focused_; }
  void Invalidate() { dirty_ = true; }

  // Composes the frame when something changed; true when it did.
  bool Compose();
  const Bitmap& Frame() const { return frame_; }

  // Input, in client coordinates.
  void MouseDown(MouseButton button, ShiftState shift, int x, int y);
  void MouseUp(MouseButton button, ShiftState shift, int x, int y);
  void MouseMove(int x, int y);
  void KeyDown(int key, ShiftState shift);
  void TextInput(const std::string& utf8);

 private:
  friend class TControl;
  friend class TEdit;
  void Add(TControl* control) { controls_.push_back(control); }
  void Remove(TControl* control);
  void SetFocus(TEdit* edit);
  TControl* ControlAt(int x, int y) const;

  std::vector<TControl*> controls_;
  Bitmap frame_;
  bool visible_ = false;
  bool dirty_ = true;
  TControl* captured_ = nullptr;
  TControl* hovered_ = nullptr;
  TEdit* focused_ = nullptr;
};

}  // namespace platform
