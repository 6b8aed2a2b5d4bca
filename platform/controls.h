// SPDX-License-Identifier: GPL-3.0-or-later
// The controls laid on a form: pictures, labels and the one-line edit field.
//
// A control that moves, shows, hides or changes its look marks the area it covers, and a
// drawing on a picture marks the part drawn; its form (platform/form.h) repaints those
// areas alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/scale.h"
#include "platform/text.h"

namespace platform {

class TForm;
class TEdit;

// Where controls paint: a form's frame, which holds the form's stage (a rectangle of client
// coordinates, in logical pixels) at its scale. A logical rectangle r lies on the frame at
// scale.Map(r - the stage's corner) (platform/scale.h).
struct Surface {
  Bitmap& frame;
  Rect stage;
  Scale scale;

  Rect ToFrame(Rect r) const { return scale.Map(Offset(r, -stage.x, -stage.y)); }
  // A logical rectangle filled, clipped to clip.
  void FillRect(Rect r, Color c, Rect clip) { frame.FillRect(ToFrame(Intersect(r, clip)), c); }
  // A picture of logical pixels with its top-left corner at logical (x, y): at scale 1 as it
  // is, at any other smoothly enlarged onto the rectangle it maps to.
  void Draw(int x, int y, const Bitmap& picture, Rect clip) {
    frame.DrawEnlarged(picture, ToFrame({x, y, picture.Width(), picture.Height()}), ToFrame(clip));
  }
  // A picture drawn for this scale, standing for a logical one of size w x h at (x, y):
  // copied pixel for pixel onto the rectangle that maps to, fitted to it smoothly when its
  // size is another.
  void DrawAtScale(Rect r, const Bitmap& picture, Rect clip) {
    frame.DrawEnlarged(picture, ToFrame(r), ToFrame(clip));
  }
};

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
  // A mark laid over other controls (a cursor, a focus ring): the pointer goes through it
  // to what lies beneath.
  bool ClickThrough = false;

  TMouseEvent OnMouseDown, OnMouseUp;
  TNotifyEvent OnClick, OnMouseEnter, OnMouseLeave;

  // Paints the part of the control inside clip (logical client coordinates) onto its form's
  // frame, at its own place.
  virtual void Paint(Surface& surface, Rect clip) = 0;
  // The area of the form it paints, in client coordinates.
  virtual Rect Extent() const { return {left_, top_, width_, height_}; }
  virtual bool IsEdit() const { return false; }
  // True when the control paints every pixel of area: what lies beneath need not be painted.
  virtual bool Covers(Rect) const { return false; }

 protected:
  // The whole control must be painted again.
  void Changed() { changed_ = true; }
  // True once after a look that is set through a plain field has changed.
  virtual bool TakeLookChange() { return false; }
  // The control was hidden, or was given something to show while hidden.
  virtual void WentHidden() {}
  // The part of the control changed from inside since the last call, in client coordinates.
  virtual Rect TakeInnerChange() { return {}; }

 private:
  friend class TForm;
  TForm& owner_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool changed_ = true;
  Rect painted_;  // where it was painted last, empty while hidden
};

// A picture control: shows its bitmap at the bitmap's own size from its top-left corner.
// Drawing on its canvas repaints just the part drawn.
//
// At a scale other than 1 the picture is shown smoothly enlarged, unless the control holds
// the same picture drawn for that scale (SetPictureAtScale): a bitmap of the screen's pixels,
// as large as the control's place maps to (Scale::Map of its extent, which depends on where
// the place lies: Map(Extent() - the stage's corner)), shown pixel for pixel in place of the
// enlarged one while the form shows that scale. The logical picture stays what the control
// is: its extent, what the game draws on and reads. A drawer that keeps both draws a change
// on both canvases; what it draws on the scaled canvas repaints that part too. The scaled
// picture takes the control's Transparent flag, with its own bottom-left pixel as the key.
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

  // The picture drawn for the screen at scale s (see above); replaces any other scale's.
  void SetPictureAtScale(Scale s, Bitmap picture);
  void ClearPictureAtScale();
  // The picture drawn for scale s, if the control holds one; drawing on it shows.
  const Bitmap* PictureAtScale(Scale s) const;
  Bitmap* CanvasAtScale(Scale s);
  // While its form is hidden the picture drawn at a scale is kept deflated (the settings
  // screen's, 18.7 MB at 3.6, to a few hundred KB), in bands of rows. Shown again, an opaque one
  // of its place's size is painted from the bands a repaint covers; any other, or one asked
  // for or drawn on, is inflated whole, the same pixels. The form packs them as it hides; one set
  // while it is hidden is packed at once. So is a large one of a control hidden on a form that
  // shows.
  void PackPictureAtScale();

  void Paint(Surface& surface, Rect clip) override;
  Rect Extent() const override;
  bool Covers(Rect area) const override;

 protected:
  bool TakeLookChange() override;
  Rect TakeInnerChange() override;
  void WentHidden() override;

 private:
  // scaled_, inflated first if it is packed.
  std::optional<Bitmap>& Scaled() const;
  static constexpr int kBandRows = 64;
  // The rows of one band of the packed picture.
  bool InflateBand(std::size_t band, Bitmap& rows) const;
  // Paints the packed picture from the bands that clip covers; false when it cannot be painted
  // so and must be inflated.
  bool PaintPacked(Surface& surface, Rect clip) const;

  std::optional<Bitmap> picture_;
  mutable std::optional<Bitmap> scaled_;  // drawn for scaled_at_
  // scaled_'s rows while packed, in bands of kBandRows, with its size and flag.
  mutable std::vector<std::vector<std::uint8_t>> packed_;
  int packed_width_ = 0, packed_height_ = 0;
  bool packed_transparent_ = false;
  Scale scaled_at_;
  bool transparent_ = false;
  bool painted_keyed_ = false;  // the picture's own flag when last composed
};

class TLabel : public TControl {
 public:
  using TControl::TControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  void SetFontColor(platform::Color color);
  // The next frame shows a change of these three.
  TAlignment Alignment = TAlignment::Left;
  // A transparent label paints its text only; an opaque one fills its box with Color first.
  bool Transparent = true;
  platform::Color Color{};

  void Paint(Surface& surface, Rect clip) override;

 protected:
  bool TakeLookChange() override;

 private:
  struct Look {
    TAlignment alignment;
    bool transparent;
    platform::Color color;
    friend bool operator==(const Look&, const Look&) = default;
  };
  std::optional<Look> composed_look_;
  std::string caption_;
  TFont font_;
  // The caption rendered once per caption, face and scale: a window composes far more often.
  TextImage text_;
  bool text_ready_ = false;
  Scale text_scale_;
};

// A one-line text field. It takes the keys while it has the focus: Backspace, Delete,
// Left, Right, Home and End edit at the caret, typed text goes in at the caret, and held
// keys repeat. The caret is steady: a blinking one would keep the idle program painting.
class TEdit : public TControl {
 public:
  using TControl::TControl;

  // UTF-8. Setting the text puts the caret at its end.
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // The caret, in characters from the start.
  int CaretPos() const;
  void SetCaretPos(int chars);

  int MaxLength = 0;  // characters; 0 means no limit
  // What a typed character becomes, given the character before it in the field (0 at the
  // start) and the one typed after it (0 while none is): the characters the field takes in
  // its place (none: it is left out), or no value when nothing stands for it. Once the next
  // character comes, the last one typed is asked again and rewritten if its writing changed
  // (a capital written as several letters is all capitals before another capital). Without
  // it the field takes the character itself. Control characters are always refused.
  std::function<std::optional<std::u32string>(char32_t c, char32_t before, char32_t after)> Typed;
  // Why typed text was not all taken: nothing stands for a character (the rest is still
  // taken), or its letters need more room than MaxLength leaves (input stops there).
  enum class Refusal { NoLetter, NoRoom };
  // After a typed text that was not all taken, the last refusal: the letters that found no
  // room (UTF-8), or the character nothing stands for.
  std::function<void(Refusal why, const std::string& what)> OnRefused;
  // The next frame shows a change of these two.
  TFont Font;
  platform::Color Color = Rgb(0xFFFFFF);
  // Sees every key the field gets, repeats included, before the field acts on it.
  TKeyEvent OnKeyDown;
  // After every change of the text, typed or set.
  TNotifyEvent OnChange;

  void SetFocus();
  bool Focused() const;

  // Input from the form while the field has the focus.
  void KeyDown(int key, ShiftState shift);
  void TextInput(const std::string& utf8);
  // A press at x (client coordinates of the field) puts the caret at the nearest gap.
  void PlaceCaret(int x);

  void Paint(Surface& surface, Rect clip) override;
  bool IsEdit() const override { return true; }

 protected:
  bool TakeLookChange() override;

 private:
  static constexpr int kTextIndent = 2;  // pixels between the border and the text
  void MoveCaret(std::size_t byte);
  // How far the text slides left to keep the caret in view, in the screen pixels of this
  // scale.
  int TextShift(Scale scale = {}) const;

  std::string text_;
  std::size_t caret_ = 0;  // a byte offset at a character boundary
  // What the last typed character became, while it stands right before the caret: its
  // writing may depend on the character typed next.
  struct Piece {
    char32_t c = 0;
    char32_t before = 0;
    std::size_t start = 0;  // bytes
    std::string written;
  };
  std::optional<Piece> last_piece_;
  // The letters of the character at which input stopped for want of room (UTF-8), empty
  // while it has not: nothing typed after it goes in until the text or the caret changes, so
  // that a name is never taken with a letter missing inside.
  std::string stopped_at_;
  // The last piece asked again now that the next character, after, is known.
  void RewriteLastPiece(char32_t after, int& room);
  std::optional<std::pair<TFont, platform::Color>> composed_look_;
};

}  // namespace platform
