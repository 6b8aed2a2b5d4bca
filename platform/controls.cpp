// Forms and controls: placement, painting only what changed, mouse capture, focus and keys.
#include "platform/controls.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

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
  if (!visible && owner_.hovered_ == this) owner_.SetHovered(nullptr);
  Changed();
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

Rect TImage::Extent() const {
  if (!picture_) return {};
  return {Left(), Top(), picture_->Width(), picture_->Height()};
}

void TImage::Paint(Bitmap& frame, Rect clip) {
  // The bitmap's own flag decides, as it does for copies the game draws of it.
  if (picture_) frame.Draw(Left(), Top(), *picture_, clip);
}

bool TImage::TakeLookChange() {
  const bool keyed = picture_ && picture_->Transparent;
  return std::exchange(painted_keyed_, keyed) != keyed;
}

Rect TImage::TakeInnerChange() {
  if (!picture_) return {};
  return Offset(picture_->TakeChanged(), Left(), Top());
}

// ---- TLabel ----

void TLabel::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  text_ready_ = false;
  Changed();
}

void TLabel::SetFont(const TFont& font) {
  if (font == font_) return;
  font_ = font;
  text_ready_ = false;
  Changed();
}

void TLabel::SetFontColor(platform::Color color) {
  if (font_.color == color) return;
  font_.color = color;
  Changed();
}

bool TLabel::TakeLookChange() {
  const Look now{Alignment, Transparent, Color};
  if (composed_look_ == now) return false;
  composed_look_ = now;
  return true;
}

void TLabel::Paint(Bitmap& frame, Rect clip) {
  const Rect box{Left(), Top(), Width(), Height()};
  if (!Transparent) frame.FillRect(Intersect(box, clip), Color);
  if (!text_ready_) {
    text_ = RenderText(caption_, font_);
    text_ready_ = true;
  }
  DrawText(frame, box, text_, font_.color, Alignment, clip);
}

// ---- TEdit ----

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length in characters of UTF-8 text.
int CharCount(std::string_view s) {
  return int(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

// The byte offset of character number chars (clamped to the text).
std::size_t ByteOfChar(const std::string& s, int chars) {
  std::size_t i = 0;
  for (int n = 0; n < chars && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
  }
  return i;
}

std::size_t PrevChar(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}

std::size_t NextChar(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}

// Decodes the code point at s[i], advancing i. Malformed bytes (stray continuations,
// overlong forms, surrogates, values past U+10FFFF, cut-off sequences) give nothing and
// skip one byte.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = 0;
  char32_t cp = 0, min = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + len > s.size()) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// C0 controls, DEL and the C1 controls.
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

void TEdit::SetText(std::string text) {
  if (text == text_ && caret_ == text_.size()) return;
  text_ = std::move(text);
  caret_ = text_.size();
  Changed();
}

int TEdit::CaretPos() const {
  return CharCount(std::string_view(text_).substr(0, caret_));
}

void TEdit::SetCaretPos(int chars) {
  MoveCaret(ByteOfChar(text_, std::max(chars, 0)));
}

void TEdit::MoveCaret(std::size_t byte) {
  if (byte == caret_) return;
  caret_ = byte;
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
  switch (key) {
    case VK_BACK:
      if (caret_ > 0) {
        const std::size_t from = PrevChar(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
      }
      break;
    case VK_DELETE:
      if (caret_ < text_.size()) {
        text_.erase(caret_, NextChar(text_, caret_) - caret_);
        Changed();
      }
      break;
    case VK_LEFT:
      MoveCaret(PrevChar(text_, caret_));
      break;
    case VK_RIGHT:
      MoveCaret(NextChar(text_, caret_));
      break;
    case VK_HOME:
      MoveCaret(0);
      break;
    case VK_END:
      MoveCaret(text_.size());
      break;
    default:
      break;
  }
}

void TEdit::TextInput(const std::string& utf8) {
  std::string typed;
  int room = MaxLength > 0 ? MaxLength - CharCount(text_) : int(utf8.size());
  for (std::size_t i = 0; i < utf8.size() && room > 0;) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp || IsControl(*cp) || (Accepts && !Accepts(*cp))) continue;
    AppendUtf8(typed, *cp);
    --room;
  }
  if (typed.empty()) return;
  text_.insert(caret_, typed);
  caret_ += typed.size();
  Changed();
}

void TEdit::PlaceCaret(int x) {
  // The gap nearest to x, in the text as it is drawn.
  const int target = x - kTextIndent + TextShift();
  std::size_t best = 0;
  int best_distance = std::abs(target);
  for (std::size_t i = 0; i < text_.size();) {
    i = NextChar(text_, i);
    const int distance = std::abs(target - TextWidth(text_.substr(0, i), Font));
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  MoveCaret(best);
}

int TEdit::TextShift() const {
  // A text longer than the field slides left so the caret stays in view.
  const int room = Width() - 2 * kTextIndent;
  return std::max(0, TextWidth(text_.substr(0, caret_), Font) - (room - 1));
}

bool TEdit::TakeLookChange() {
  const std::pair now{Font, Color};
  if (composed_look_ == now) return false;
  composed_look_ = now;
  return true;
}

void TEdit::Paint(Bitmap& frame, Rect clip) {
  const Rect box{Left(), Top(), Width(), Height()};
  frame.FillRect(Intersect(box, clip), Color);
  const Rect inner{box.x + kTextIndent, box.y, box.w - 2 * kTextIndent, box.h};
  const int caret_x = TextWidth(text_.substr(0, caret_), Font);
  const int shift = TextShift();
  const Rect line{inner.x - shift, inner.y, inner.w + shift, inner.h};
  DrawText(frame, line, RenderText(text_, Font), Font.color, TAlignment::Left,
           Intersect(inner, clip));
  if (Focused())
    frame.FillRect(Intersect({inner.x + caret_x - shift, box.y + 1, 1, box.h - 2}, clip),
                   Font.color);
}

// ---- TForm ----

TForm::TForm(std::string caption) : Caption(std::move(caption)) {}

TForm::~TForm() {
  if (visible_ && Application.HasBackend()) Application.HideForm(*this);
}

void TForm::Remove(TControl* control) {
  std::erase(controls_, control);
  uncovered_.push_back(control->painted_);
  if (captured_ == control) captured_ = nullptr;
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) focused_ = nullptr;
}

void TForm::Show() {
  if (visible_) return;
  visible_ = true;
  if (WindowState == TWindowState::Maximized && Application.HasBackend()) {
    const ScreenInfo s = Application.Screen();
    Left = 0;
    Top = 0;
    ClientWidth = s.width;
    ClientHeight = s.height;
  }
  if (OnShow) OnShow();
  if (!visible_) return;  // the handler hid it again
  full_ = true;
  if (Application.HasBackend()) Application.ShowForm(*this);
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  captured_ = nullptr;
  SetHovered(nullptr);
  if (Application.HasBackend()) Application.HideForm(*this);
}

void TForm::SetFocus(TEdit* edit) {
  if (focused_ == edit) return;
  if (focused_) focused_->Changed();  // its caret goes
  focused_ = edit;
  if (edit) edit->Changed();
  if (Application.HasBackend()) Application.backend().SetTextInput(edit != nullptr);
}

void TForm::CollectChanges(std::vector<Rect>& dirty) {
  for (TControl* c : controls_) {
    const Rect now = c->Visible() ? c->Extent() : Rect{};
    // Each of these is asked every time: asking is what resets them.
    const bool look = c->TakeLookChange();
    const Rect inner = c->TakeInnerChange();
    if (c->changed_ || look || now != c->painted_) {
      dirty.push_back(c->painted_);
      dirty.push_back(now);
    } else {
      dirty.push_back(Intersect(inner, now));
    }
    c->changed_ = false;
    c->painted_ = now;
  }
}

namespace {

long long Area(Rect r) {
  return r.Empty() ? 0 : (long long)r.w * r.h;
}

// Clips the rectangles to bounds and merges them until no two overlap, and no two lie so
// close that one rectangle around both costs no more than the pair. A frame has a
// handful; past a few dozen, one rectangle around all is cheaper to work out than more.
std::vector<Rect> MergeAreas(const std::vector<Rect>& in, Rect bounds) {
  std::vector<Rect> out;
  for (Rect r : in) {
    r = Intersect(r, bounds);
    if (!r.Empty()) out.push_back(r);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < out.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < out.size() && !merged; ++j) {
        const Rect u = Union(out[i], out[j]);
        if (!Intersect(out[i], out[j]).Empty() || Area(u) <= Area(out[i]) + Area(out[j])) {
          out[i] = u;
          out.erase(out.begin() + std::ptrdiff_t(j));
          merged = true;
        }
      }
  }
  constexpr std::size_t kMaxAreas = 32;
  if (out.size() > kMaxAreas) {
    Rect all;
    for (const Rect& r : out) all = Union(all, r);
    out = {all};
  }
  return out;
}

}  // namespace

void TForm::PaintArea(Rect area) {
  frame_.FillRect(area, Color);
  for (const bool edits : {false, true})
    for (TControl* c : controls_)
      if (c->Visible() && c->IsEdit() == edits && !Intersect(c->Extent(), area).Empty())
        c->Paint(frame_, area);
}

bool TForm::Compose() {
  if (frame_.Width() != ClientWidth || frame_.Height() != ClientHeight) {
    frame_ = Bitmap(ClientWidth, ClientHeight);
    full_ = true;
  }
  if (Color != composed_color_) {
    composed_color_ = Color;
    full_ = true;
  }
  std::vector<Rect> dirty = std::move(uncovered_);
  uncovered_.clear();
  CollectChanges(dirty);  // always: it also resets what the controls track
  const Rect whole{0, 0, ClientWidth, ClientHeight};
  if (full_) dirty = {whole};
  full_ = false;
  updated_ = MergeAreas(dirty, whole);
  for (const Rect& area : updated_) PaintArea(area);
  // The frame itself is still good: only the window needs all of it again.
  if (std::exchange(resend_, false) && !whole.Empty()) updated_ = {whole};
  return !updated_.empty();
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
  if (target->IsEdit()) {
    auto* edit = static_cast<TEdit*>(target);
    edit->SetFocus();
    edit->PlaceCaret(x - edit->Left());
  }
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
  TControl* now = captured_ ? captured_ : ControlAt(x, y);
  if (captured_ && !captured_->Contains(x, y)) now = nullptr;
  SetHovered(now);
}

void TForm::MouseLeave() {
  // A press in progress keeps its capture: the release still goes where the press went.
  SetHovered(nullptr);
}

void TForm::KeyDown(int key, ShiftState shift, bool repeat) {
  // While the edit field has the focus, keys go to it alone, repeats included.
  if (focused_) {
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
