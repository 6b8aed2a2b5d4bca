// SPDX-License-Identifier: GPL-3.0-or-later
// The controls: placement, pictures, labels and the edit field with its caret.
#include "platform/controls.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/packed.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace platform {

// ---- TControl ----

TControl::TControl(TForm& owner, std::string name) : Name(std::move(name)), owner_(owner) {
  // During this constructor the object is still a plain TControl, so Add must not call a derived
  // override; Paint is pure at this point.
  owner_.Add(this);
}

TControl::~TControl() {
  // Uses the owner_ reference, so the form has to outlive its controls. The derived part is
  // already destroyed here.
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
  if (!visible) WentHidden();
}

// ---- TImage ----

void TImage::SetTransparent(bool on) {
  transparent_ = on;
  if (picture_) picture_->Transparent = on;
  if (Scaled()) scaled_->Transparent = on;
  Changed();
}

void TImage::SetPictureAtScale(Scale s, Bitmap picture) {
  packed_.clear();
  scaled_ = std::move(picture);
  scaled_at_ = s;
  if (transparent_) scaled_->Transparent = true;
  Changed();
  if (!Owner().Visible() || !Visible()) WentHidden();
}

void TImage::WentHidden() {
  // A large one: the intro's and the message panel's are hidden most of a game. A small one
  // (a cursor hidden and shown as it blinks) is not worth deflating each time.
  constexpr std::size_t kWorthPacking = 256 * 1024;
  if (scaled_ &&
      (!Owner().Visible() ||
       std::size_t(scaled_->Width()) * std::size_t(scaled_->Height()) * 3 >= kWorthPacking))
    PackPictureAtScale();
}

void TImage::ClearPictureAtScale() {
  if (!scaled_ && packed_.empty()) return;
  packed_ = {};
  scaled_.reset();
  Changed();
}

const Bitmap* TImage::PictureAtScale(Scale s) const {
  return Scaled() && scaled_at_ == s ? &*scaled_ : nullptr;
}

Bitmap* TImage::CanvasAtScale(Scale s) {
  return Scaled() && scaled_at_ == s ? &*scaled_ : nullptr;
}

void TImage::PackPictureAtScale() {
  if (!scaled_ || scaled_->Empty()) return;
  const Bitmap& picture = *scaled_;
  // In bands of rows, each deflated on its own: a part of the picture is painted from the
  // bands it covers, without inflating the rest.
  std::vector<std::vector<std::uint8_t>> bands;
  const std::size_t row = std::size_t(picture.Width()) * 3;
  for (int y = 0; y < picture.Height(); y += kBandRows) {
    const int rows = std::min(kBandRows, picture.Height() - y);
    bands.push_back(Deflate({picture.ScanLine(y), row * std::size_t(rows)}, 1));
    if (bands.back().empty()) return;  // kept as it is
  }
  packed_ = std::move(bands);
  packed_width_ = picture.Width();
  packed_height_ = picture.Height();
  packed_transparent_ = picture.Transparent;
  scaled_.reset();
}

bool TImage::InflateBand(std::size_t band, Bitmap& rows) const {
  const int first = int(band) * kBandRows;
  const int count = std::min(kBandRows, packed_height_ - first);
  std::vector<std::uint8_t> bytes;
  const std::size_t row = std::size_t(packed_width_) * 3;
  if (!Inflate(packed_[band], bytes) || bytes.size() != row * std::size_t(count)) return false;
  rows = Bitmap(packed_width_, count);
  std::copy(bytes.begin(), bytes.end(), rows.ScanLine(0));  // the rows lie one after another
  return true;
}

std::optional<Bitmap>& TImage::Scaled() const {
  if (packed_.empty()) return scaled_;
  Bitmap picture(packed_width_, packed_height_);
  const std::size_t row = std::size_t(packed_width_) * 3;
  bool whole = true;
  for (std::size_t band = 0; band < packed_.size() && whole; ++band) {
    Bitmap rows;
    // Our own bytes, deflated a moment ago: only a lack of memory could fail here.
    whole = InflateBand(band, rows);
    if (whole)
      std::copy_n(rows.ScanLine(0), row * std::size_t(rows.Height()),
                  picture.ScanLine(int(band) * kBandRows));
  }
  if (whole) {
    picture.Transparent = packed_transparent_;
    picture.TakeChanged();
    scaled_ = std::move(picture);
  }
  packed_ = {};
  return scaled_;
}

bool TImage::PaintPacked(Surface& surface, Rect clip) const {
  // Band by band, only where each is copied as it is: an opaque picture of the very size of
  // its place.
  const Rect to = surface.ToFrame(Extent());
  if (picture_->Transparent || to.w != packed_width_ || to.h != packed_height_) return false;
  const Rect area = Intersect(to, surface.ToFrame(clip));
  if (area.Empty()) return true;
  const int first = (area.y - to.y) / kBandRows;
  const int last = (area.y + area.h - 1 - to.y) / kBandRows;
  for (int band = first; band <= last; ++band) {
    Bitmap rows;
    if (!InflateBand(std::size_t(band), rows)) return false;
    surface.frame.DrawEnlarged(rows, {to.x, to.y + band * kBandRows, rows.Width(), rows.Height()},
                               area);
  }
  return true;
}

void TImage::SetPicture(Bitmap picture) {
  picture_ = std::move(picture);
  // The flag is only turned on here: a bitmap that arrives keyed stays keyed even while the
  // control's own transparent_ is false.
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
  // The blank bitmap takes the control's size at this moment; a later SetBounds moves the picture
  // but does not resize it.
  if (!picture_) SetPicture(Bitmap(Width(), Height()));
  return *picture_;
}

Rect TImage::Extent() const {
  // With no picture the extent is empty, so after ClearPicture the form repaints only the place
  // painted before.
  if (!picture_) return {};
  return {Left(), Top(), picture_->Width(), picture_->Height()};
}

void TImage::Paint(Surface& surface, Rect clip) {
  // The bitmap's own flag decides, as it does for copies the game draws of it.
  if (!picture_) return;
  if (!packed_.empty() && scaled_at_ == surface.scale && !surface.scale.IsOne() &&
      PaintPacked(surface, clip))
    return;
  if (Scaled() && scaled_at_ == surface.scale && !surface.scale.IsOne()) {
    scaled_->Transparent = picture_->Transparent;
    surface.DrawAtScale(Extent(), *scaled_, clip);
    return;
  }
  surface.Draw(Left(), Top(), *picture_, clip);
}

bool TImage::Covers(Rect area) const {
  // The intersection equals area only when area lies wholly inside the picture. For a picture at
  // (10, 10) sized 100 x 50, an area at (20, 20) sized 30 x 30 passes, while the same size at (0,
  // 0) is cut to 20 x 20 and fails.
  return picture_ && !picture_->Transparent && Intersect(Extent(), area) == area;
}

bool TImage::TakeLookChange() {
  const bool keyed = picture_ && picture_->Transparent;
  // Catches a flag set directly on the bitmap through Canvas(), which never calls Changed(). The
  // exchange stores the new state, so a second call returns false.
  return std::exchange(painted_keyed_, keyed) != keyed;
}

Rect TImage::TakeInnerChange() {
  if (!picture_) return {};
  Rect change = Offset(picture_->TakeChanged(), Left(), Top());
  // Enlarged smoothly, a logical pixel colours the screen half a pixel into its neighbours.
  if (!change.Empty() && !Owner().Scale().IsOne())
    change = Intersect({change.x - 1, change.y - 1, change.w + 2, change.h + 2}, Extent());
  // A packed picture has no change to tell; it is not inflated for that.
  if (packed_.empty() && scaled_) {
    // The scaled picture's pixels lie where the control's place maps to; what they cover
    // goes back to the logical pixels whose squares hold them.
    const Rect drawn = scaled_->TakeChanged();
    const Rect stage = Owner().Stage();
    const Scale k = Owner().Scale();
    if (!drawn.Empty() && scaled_at_ == k) {
      const Rect at = k.Map(Offset(Extent(), -stage.x, -stage.y));
      change = Union(change, Offset(k.Unmap(Offset(drawn, at.x, at.y)), stage.x, stage.y));
    }
  }
  return change;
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
  // The rendered text is kept, since the colour is only applied by DrawText when painting.
  font_.color = color;
  Changed();
}

bool TLabel::TakeLookChange() {
  const Look now{Alignment, Transparent, Color};
  // composed_look_ starts out empty, so the first call reports a change.
  if (composed_look_ == now) return false;
  composed_look_ = now;
  return true;
}

void TLabel::Paint(Surface& surface, Rect clip) {
  const Rect box{Left(), Top(), Width(), Height()};
  if (!Transparent) surface.FillRect(box, Color, clip);
  // Text is rendered at the scale, not enlarged, so that it stays crisp.
  if (!text_ready_ || !(text_scale_ == surface.scale)) {
    text_ = RenderText(caption_, ScaledToFit(caption_, font_, surface.scale, Width()));
    text_ready_ = true;
    text_scale_ = surface.scale;
  }
  DrawText(surface.frame, surface.ToFrame(box), text_, font_.color, Alignment,
           surface.ToFrame(clip));
}

// ---- TEdit ----

void TEdit::SetText(std::string text) {
  last_piece_.reset();
  stopped_at_.clear();
  if (text == text_ && caret_ == text_.size()) return;
  const bool changed = text != text_;
  text_ = std::move(text);
  caret_ = text_.size();
  Changed();
  if (changed && OnChange) OnChange();
}

int TEdit::CaretPos() const {
  return CharCount(std::string_view(text_).substr(0, caret_));
}

void TEdit::SetCaretPos(int chars) {
  MoveCaret(ByteOfChar(text_, std::max(chars, 0)));
}

void TEdit::MoveCaret(std::size_t byte) {
  if (byte == caret_) return;
  stopped_at_.clear();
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
  // An edit at the caret ends the last typed piece: a later capital rewrites nothing. An edit
  // or a move of the caret lets typing go on after a character that found no room.
  if (key == VK_BACK || key == VK_DELETE) last_piece_.reset();
  if (key == VK_BACK || key == VK_DELETE || key == VK_LEFT || key == VK_RIGHT || key == VK_HOME ||
      key == VK_END)
    stopped_at_.clear();
  switch (key) {
    case VK_BACK:
      if (caret_ > 0) {
        const std::size_t from = PrevChar(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
        if (OnChange) OnChange();
      }
      break;
    case VK_DELETE:
      if (caret_ < text_.size()) {
        text_.erase(caret_, NextChar(text_, caret_) - caret_);
        Changed();
        if (OnChange) OnChange();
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

void TEdit::RewriteLastPiece(char32_t after, int& room) {
  const std::optional<Piece> piece = std::exchange(last_piece_, std::nullopt);
  if (!piece || !Typed || piece->start + piece->written.size() != caret_ ||
      text_.compare(piece->start, piece->written.size(), piece->written) != 0)
    return;
  const std::optional<std::u32string> again = Typed(piece->c, piece->before, after);
  if (!again) return;
  std::string written;
  for (char32_t x : *again)
    if (!IsControl(x)) AppendUtf8(written, x);
  const int grows = CharCount(written) - CharCount(piece->written);
  if (written == piece->written || grows > room) return;
  text_.replace(piece->start, piece->written.size(), written);
  caret_ = piece->start + written.size();
  room -= grows;
}

void TEdit::TextInput(const std::string& utf8) {
  std::u32string chars;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (cp && !IsControl(*cp)) chars.push_back(*cp);
  }
  if (chars.empty()) return;
  if (!stopped_at_.empty()) {
    if (OnRefused) OnRefused(Refusal::NoRoom, stopped_at_);
    return;
  }
  const std::string was = text_;
  int room = MaxLength > 0 ? MaxLength - CharCount(text_) : std::numeric_limits<int>::max() / 2;
  RewriteLastPiece(chars.front(), room);
  // The character before the caret, for a Typed that writes a letter by what precedes it.
  char32_t before = 0;
  if (caret_ > 0) {
    std::size_t at = PrevChar(text_, caret_);
    before = DecodeUtf8(text_, at).value_or(0);
  }
  std::string typed;
  std::optional<std::pair<Refusal, std::string>> refused;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    const char32_t after = i + 1 < chars.size() ? chars[i + 1] : 0;
    const std::optional<std::u32string> in = Typed ? Typed(c, before, after) : std::u32string(1, c);
    if (!in) {
      std::string character;
      AppendUtf8(character, c);
      refused = {Refusal::NoLetter, character};
      continue;
    }
    std::string written;
    for (char32_t x : *in)
      if (!IsControl(x)) AppendUtf8(written, x);
    // A character written as several goes in whole or not at all, and what follows it waits
    // for it: a name is not taken with a letter missing inside.
    const int needs = CharCount(written);
    if (needs > room) {
      refused = {Refusal::NoRoom, written};
      stopped_at_ = written;
      break;
    }
    if (written.empty()) {  // left out: the piece before no longer stands before the next
      last_piece_.reset();
      continue;
    }
    last_piece_ = Piece{c, before, caret_ + typed.size(), written};
    typed += written;
    room -= needs;
    std::size_t end = written.size();
    end = PrevChar(written, end);
    before = DecodeUtf8(written, end).value_or(0);
  }
  text_.insert(caret_, typed);
  caret_ += typed.size();
  if (text_ != was) {
    Changed();
    if (OnChange) OnChange();
  }
  if (refused && OnRefused) OnRefused(refused->first, refused->second);
}

void TEdit::PlaceCaret(int x) {
  // The gap nearest to x, in the text as it is drawn.
  const int target = x - kTextIndent + TextShift();
  std::size_t best = 0;
  int best_distance = std::abs(target);
  for (std::size_t i = 0; i < text_.size();) {
    i = NextChar(text_, i);
    const int distance = std::abs(target - TextWidth(text_.substr(0, i), Font));
    // On a tie the earlier gap wins.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  MoveCaret(best);
}

int TEdit::TextShift(Scale scale) const {
  // A text longer than the field slides left so the caret stays in view.
  const int room = scale.Edge(Width() - 2 * kTextIndent);
  return std::max(
      0, TextWidth(text_.substr(0, caret_), Scaled(Font, scale)) - (room - scale.Length(1)));
}

bool TEdit::TakeLookChange() {
  const std::pair now{Font, Color};
  if (composed_look_ == now) return false;
  composed_look_ = now;
  return true;
}

void TEdit::Paint(Surface& surface, Rect clip) {
  // Drawn in the frame's pixels, with the text rendered at the scale.
  const Scale k = surface.scale;
  const TFont font = Scaled(Font, k);
  const Rect box = surface.ToFrame({Left(), Top(), Width(), Height()});
  const Rect area = surface.ToFrame(clip);
  Bitmap& frame = surface.frame;
  frame.FillRect(Intersect(box, area), Color);
  const Rect inner =
      surface.ToFrame({Left() + kTextIndent, Top(), Width() - 2 * kTextIndent, Height()});
  const int caret_x = TextWidth(text_.substr(0, caret_), font);
  const int shift = TextShift(k);
  const Rect line{inner.x - shift, inner.y, inner.w + shift, inner.h};
  DrawText(frame, line, RenderText(text_, font), Font.color, TAlignment::Left,
           Intersect(inner, area));
  if (Focused()) {
    // One logical pixel wide, the field's height but a pixel at each end.
    const Rect rows = surface.ToFrame({Left(), Top() + 1, 1, Height() - 2});
    frame.FillRect(Intersect({inner.x + caret_x - shift, rows.y, k.Length(1), rows.h}, area),
                   Font.color);
  }
}

}  // namespace platform
