// SPDX-License-Identifier: GPL-3.0-or-later
// 24-bit bitmaps: pixel access, fills, colour-keyed drawing and the BMP file format.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

// The result spans the larger of the two starts to the smaller of the two ends on each axis.
// Rectangles that only touch share no pixels: {0, 0, 4, 4} and {4, 0, 4, 4} give x0 = x1 = 4, so
// the answer is the all-zero Rect.
Rect Intersect(Rect a, Rect b) {
  const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x0 >= x1 || y0 >= y1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(Rect a, Rect b) {
  // Empty inputs are dropped before the min and max, or their corner would stretch the result: the
  // zero Rect joined with {50, 60, 2, 2} would otherwise grow to {0, 0, 52, 62}. MarkChanged
  // relies on this, since changed_ starts out empty.
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x + a.w, b.x + b.w);
  const int y0 = std::min(a.y, b.y), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // The storage has to exist before FillRect writes into it. Negative sides were already raised to
  // 0, so they give an empty bitmap, and FillRect then returns without marking anything. Otherwise
  // a new bitmap starts out changed all over.
  pixels_.resize(std::size_t(width_) * height_ * 3);
  FillRect({0, 0, width_, height_}, fill);
}

Bitmap::Bitmap(const Bitmap& other)
    : Transparent(other.Transparent),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      changed_(Whole()) {}

// changed_ is declared last in the class, so width_ and height_ are already set when Whole() reads
// them. The source is left with zero sides to match its emptied pixel vector, and stays usable as
// an empty bitmap.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : Transparent(other.Transparent),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      changed_(Whole()) {
  other.changed_ = {};
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  // The copy is built in full first and then moved in, so a failed allocation leaves this bitmap
  // as it was. Self-assignment changes nothing, the changed rectangle included.
  if (this != &other) *this = Bitmap(other);
  return *this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  Transparent = other.Transparent;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  pixels_ = std::move(other.pixels_);
  other.changed_ = {};
  // What showed the old picture must repaint all of the new one.
  changed_ = Whole();
  return *this;
}

void Bitmap::MarkChanged(Rect r) {
  r = Intersect(r, Whole());
  if (r.Empty()) return;
  // The bottom-left pixel is the key, so touching it can alter which pixels of the whole picture
  // are left out. Clipping comes first, so a rectangle lying outside the bitmap cannot trigger
  // this.
  if (Transparent && r.Contains(0, height_ - 1)) r = Whole();
  changed_ = Union(changed_, r);
}

// Reading and clearing are one step: the next call returns an empty Rect unless something was
// written in between.
Rect Bitmap::TakeChanged() {
  return std::exchange(changed_, Rect{});
}

// y is not checked and must lie in 0 to height_ - 1. The row is marked when the pointer is handed
// out, not when it is written through, so a pointer kept across TakeChanged records nothing for
// later writes.
std::uint8_t* Bitmap::ScanLine(int y) {
  MarkChanged({0, y, width_, 1});
  return pixels_.data() + std::size_t(y) * width_ * 3;
}

// Reading through a const bitmap leaves changed_ alone, which is why the drawing code below takes
// its source by const reference.
const std::uint8_t* Bitmap::ScanLine(int y) const {
  return pixels_.data() + std::size_t(y) * width_ * 3;
}

Color Bitmap::Pixel(int x, int y) const {
  // Reads outside the bitmap give black rather than failing, so TransparentColor also has an
  // answer for an empty bitmap.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = ScanLine(y) + x * 3;
  return {p[2], p[1], p[0]};
}

void Bitmap::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  MarkChanged({x, y, 1, 1});
  std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 3;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

void Bitmap::FillRect(Rect r, Color c) {
  const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, width_);
  const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  MarkChanged({x0, y0, x1 - x0, y1 - y0});
  // One row pixel by pixel, the others copied from it: a whole 4K window is filled often.
  const std::size_t span = std::size_t(x1 - x0) * 3;
  std::uint8_t* first = pixels_.data() + (std::size_t(y0) * width_ + x0) * 3;
  for (std::size_t i = 0; i < span; i += 3) {
    first[i] = c.b;
    first[i + 1] = c.g;
    first[i + 2] = c.r;
  }
  // span is at most one full row, so source and destination of each copy lie in different rows and
  // cannot overlap, as memcpy requires.
  for (int y = y0 + 1; y < y1; ++y)
    std::memcpy(pixels_.data() + (std::size_t(y) * width_ + x0) * 3, first, span);
}

void Bitmap::Draw(int x, int y, const Bitmap& src) {
  Draw(x, y, src, Whole());
}

void Bitmap::Draw(int x, int y, const Bitmap& src, Rect clip) {
  if (src.Empty() || Empty()) return;
  // The target pixels written, then the source pixels they come from.
  const Rect target = Intersect(Intersect({x, y, src.width_, src.height_}, Whole()), clip);
  if (target.Empty()) return;
  // Clipping on the left or top moves the start inside the source. With x = -5 and a source 20
  // wide on a wide enough target, target.x is 0, so sx0 = 5, sx1 = 20 and 15 columns are drawn.
  const int sx0 = target.x - x, sy0 = target.y - y;
  const int sx1 = sx0 + target.w, sy1 = sy0 + target.h;
  MarkChanged(target);
  const std::size_t span = std::size_t(sx1 - sx0) * 3;
  if (!src.Transparent) {
    for (int sy = sy0; sy < sy1; ++sy)
      std::memcpy(pixels_.data() + (std::size_t(y + sy) * width_ + x + sx0) * 3,
                  src.ScanLine(sy) + sx0 * 3, span);
    return;
  }
  // The key comes from the source's last row, first pixel, even when clipping keeps that pixel
  // from being drawn.
  const std::uint8_t* key = src.ScanLine(src.height_ - 1);
  const std::uint8_t kb = key[0], kg = key[1], kr = key[2];
  for (int sy = sy0; sy < sy1; ++sy) {
    const std::uint8_t* s = src.ScanLine(sy) + sx0 * 3;
    std::uint8_t* d = pixels_.data() + (std::size_t(y + sy) * width_ + x + sx0) * 3;
    for (int sx = sx0; sx < sx1; ++sx, s += 3, d += 3) {
      // Only an exact match on all three bytes is left out; a colour one step away from the key is
      // drawn.
      if (s[0] == kb && s[1] == kg && s[2] == kr) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

namespace {

// Where each screen pixel of a length of `to` pixels samples a source of `from` pixels, its
// centre taken back to the source: the source pixel i and the weight of pixel i + 1, in
// 256ths. Equal lengths give every pixel its own source pixel, weight 0.
struct Sample {
  int i;
  int weight;
};
Sample SampleAt(int t, int from, int to) {
  // This is (t + 1/2) * from / to - 1/2, scaled by 256. Enlarging 2 pixels to 4 gives u = -64, 64,
  // 192 and 320, hence the samples {0, 0}, {0, 64}, {0, 192} and {1, 0}.
  const std::int64_t u = (std::int64_t(2 * t + 1) * from * 256) / (std::int64_t(2) * to) - 128;
  if (u <= 0) return {0, 0};
  const int i = int(u >> 8);
  // The last source pixel has no right-hand neighbour. Giving it weight 0 keeps the rule the
  // callers depend on: a non-zero weight means that pixel i + 1 exists.
  if (i >= from - 1) return {from - 1, 0};
  return {i, int(u & 255)};
}

}  // namespace

void Bitmap::DrawEnlarged(const Bitmap& src, Rect to, Rect clip) {
  if (src.Empty() || Empty() || to.Empty()) return;
  // At equal sizes every weight is 0 and blending would only reproduce the source pixels, so the
  // plain copy gives the same picture with less work.
  if (to.w == src.width_ && to.h == src.height_) {
    Draw(to.x, to.y, src, Intersect(to, clip));
    return;
  }
  const Rect target = Intersect(Intersect(to, Whole()), clip);
  if (target.Empty()) return;
  MarkChanged(target);
  // Each pixel's samples depend on its place in `to` alone, never on the clip: a picture
  // repainted in parts is the same as one painted whole, without seams.
  std::vector<Sample> columns(std::size_t(target.w));
  // The column samples are the same for every row, so they are worked out once. target lies inside
  // to, so the position passed is at least 0.
  for (int n = 0; n < target.w; ++n) columns[n] = SampleAt(target.x + n - to.x, src.width_, to.w);
  // Byte step to the right-hand neighbour. With weight 0 the step is 0 and the pixel is paired
  // with itself, so nothing past the end of the row is read.
  const auto next = [](const Sample& s) { return s.weight ? 3 : 0; };
  if (!src.Transparent) {
    // Each source row is blended across once into 256ths, and each screen row blends two
    // of those: most screen rows share their source rows with the row above.
    std::vector<std::uint16_t> across[2] = {std::vector<std::uint16_t>(columns.size() * 3),
                                            std::vector<std::uint16_t>(columns.size() * 3)};
    // -1 matches no source row, so both slots are filled on first use.
    int held[2] = {-1, -1};
    // A row is held in the slot of its parity, so the two rows a screen row blends, one
    // apart, never push each other out.
    const auto blended = [&](int sy) -> const std::uint16_t* {
      std::vector<std::uint16_t>& slot = across[sy & 1];
      if (held[sy & 1] == sy) return slot.data();
      held[sy & 1] = sy;
      const std::uint8_t* row = src.ScanLine(sy);
      std::uint16_t* out = slot.data();
      // The two weights add up to 256, so the largest value is 255 * 256 = 65280, which fits the
      // 16-bit slot. The fraction is kept here and rounded only once, in the vertical blend.
      for (const Sample& c : columns) {
        const std::uint8_t* a = row + c.i * 3;
        const std::uint8_t* b = a + next(c);
        for (int ch = 0; ch < 3; ++ch, ++out)
          *out = std::uint16_t(a[ch] * (256 - c.weight) + b[ch] * c.weight);
      }
      return slot.data();
    };
    for (int ty = target.y; ty < target.y + target.h; ++ty) {
      const Sample r = SampleAt(ty - to.y, src.height_, to.h);
      const std::uint16_t* top = blended(r.i);
      // With weight 0 the row below may not exist, so the top row stands in for both. Otherwise
      // the second call fills the other slot and top stays valid.
      const std::uint16_t* bottom = r.weight ? blended(r.i + 1) : top;
      std::uint8_t* d = pixels_.data() + (std::size_t(ty) * width_ + target.x) * 3;
      const std::size_t count = columns.size() * 3;
      // Both blends together scale by 65536; adding 32768 before the shift rounds to nearest. The
      // maximum, 65280 * 256 + 32768, still shifts down to 255, so the byte cannot overflow.
      for (std::size_t k = 0; k < count; ++k)
        d[k] = std::uint8_t(
            (top[k] * (256u - r.weight) + bottom[k] * unsigned(r.weight) + 32768u) >> 16);
    }
    return;
  }
  // A keyed picture: the key's share of the four samples leaves that much of what lies
  // beneath, so the picture's outline is as smooth as its inside.
  const std::uint8_t* key = src.ScanLine(src.height_ - 1);
  const auto is_key = [key](const std::uint8_t* p) {
    return p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
  };
  for (int ty = target.y; ty < target.y + target.h; ++ty) {
    const Sample r = SampleAt(ty - to.y, src.height_, to.h);
    const std::uint8_t* row0 = src.ScanLine(r.i);
    const std::uint8_t* row1 = src.ScanLine(r.weight ? r.i + 1 : r.i);
    std::uint8_t* d = pixels_.data() + (std::size_t(ty) * width_ + target.x) * 3;
    for (const Sample& c : columns) {
      const std::uint8_t* p[4] = {row0 + c.i * 3, row0 + c.i * 3 + next(c), row1 + c.i * 3,
                                  row1 + c.i * 3 + next(c)};
      // The four weights add up to 65536. Column weight 64 and row weight 128 give 24576, 8192,
      // 24576 and 8192.
      const unsigned w[4] = {unsigned((256 - c.weight) * (256 - r.weight)),
                             unsigned(c.weight * (256 - r.weight)),
                             unsigned((256 - c.weight) * r.weight), unsigned(c.weight * r.weight)};
      unsigned alpha = 0, sum[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // Key samples add to neither alpha nor sum, so the key colour does not tint the edge of
        // the picture.
        if (w[k] == 0 || is_key(p[k])) continue;
        alpha += w[k];
        for (int ch = 0; ch < 3; ++ch) sum[ch] += w[k] * p[k][ch];
      }
      // sum already carries its weights, so only the pixel beneath is scaled. With half the weight
      // on the key, 200 drawn over 100 gives (100 * 32768 + 200 * 32768 + 32768) >> 16 = 150.
      // Where all the samples are key, the pixel is left untouched.
      if (alpha != 0)
        for (int ch = 0; ch < 3; ++ch)
          d[ch] = std::uint8_t((d[ch] * (65536u - alpha) + sum[ch] + 32768u) >> 16);
      d += 3;
    }
  }
}

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  // The top byte is widened to unsigned before its shift, since a value of 128 or more would
  // otherwise reach the sign bit of int. Assembling bytes one by one works at any alignment and
  // host byte order.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}

}  // namespace

std::optional<Bitmap> LoadBmp(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeaders = 14 + 40;
  // The length is tested first, so the fixed header positions read below all lie inside the data.
  if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::uint8_t* h = bytes.data();
  const std::uint32_t offset = Le32(h + 10);
  const std::uint32_t info_size = Le32(h + 14);
  const std::int32_t width = std::int32_t(Le32(h + 18));
  const std::int32_t raw_height = std::int32_t(Le32(h + 22));
  const std::uint16_t planes = Le16(h + 26), bits = Le16(h + 28);
  const std::uint32_t compression = Le32(h + 30);
  if (info_size < 40 || planes != 1 || bits != 24 || compression != 0) return std::nullopt;
  // Pictures of the game are small; the bound keeps a damaged header from asking for gigabytes.
  constexpr std::int32_t kMaxSide = 16384;
  // The bounds also make the negation below valid, as the most negative 32-bit value has no
  // positive counterpart.
  if (width <= 0 || width > kMaxSide || raw_height == 0 || raw_height < -kMaxSide ||
      raw_height > kMaxSide)
    return std::nullopt;
  const bool bottom_up = raw_height > 0;
  const int height = bottom_up ? raw_height : -raw_height;
  // File rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  // offset is compared with the size before the subtraction, which is unsigned and would wrap
  // round. Checking the full pixel length here, ahead of the Bitmap's allocation, also covers
  // every row copied below.
  if (offset < kHeaders || offset > bytes.size() || bytes.size() - offset < stride * height)
    return std::nullopt;

  Bitmap bmp(width, height);
  for (int y = 0; y < height; ++y) {
    const int file_row = bottom_up ? height - 1 - y : y;
    std::memcpy(bmp.ScanLine(y), h + offset + stride * file_row, std::size_t(width) * 3);
  }
  return bmp;
}

// Fields are appended in file order, so their order here is the layout that LoadBmp reads by
// position. The Transparent flag is not stored, and an empty bitmap yields headers alone, which
// LoadBmp refuses.
std::vector<std::uint8_t> SaveBmp(const Bitmap& bmp) {
  const std::size_t stride = (std::size_t(bmp.Width()) * 3 + 3) & ~std::size_t(3);
  const std::uint32_t data = std::uint32_t(stride * bmp.Height());
  std::vector<std::uint8_t> v;
  v.reserve(54 + data);
  v.push_back('B');
  v.push_back('M');
  Put32(v, 54 + data);
  Put32(v, 0);
  Put32(v, 54);
  Put32(v, 40);
  Put32(v, std::uint32_t(bmp.Width()));
  // A positive height declares bottom-up rows, so it has to agree with the loop below, which runs
  // from the last row to the first.
  Put32(v, std::uint32_t(bmp.Height()));
  Put16(v, 1);
  Put16(v, 24);
  Put32(v, 0);
  Put32(v, data);
  Put32(v, 2835);  // 72 dpi
  Put32(v, 2835);
  Put32(v, 0);
  Put32(v, 0);
  for (int y = bmp.Height() - 1; y >= 0; --y) {
    const std::uint8_t* row = bmp.ScanLine(y);
    v.insert(v.end(), row, row + bmp.Width() * 3);
    // Zero bytes fill the row up to the stride, none when the width is a multiple of 4.
    v.resize(v.size() + (stride - std::size_t(bmp.Width()) * 3), 0);
  }
  return v;
}

namespace {

// The version 4 header's masks: the bytes of a pixel are blue, green, red, alpha.
constexpr std::uint32_t kMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr std::uint32_t kV4Header = 108, kBitFields = 3;

}  // namespace

// picture.rgba must hold width * height * 4 bytes, as the loop reads that many without checking.
// Four-byte pixels make each row a multiple of 4 already, so no padding is written.
std::vector<std::uint8_t> SaveBmpWithAlpha(const RgbaPicture& picture) {
  const std::uint32_t data = std::uint32_t(picture.width) * std::uint32_t(picture.height) * 4;
  std::vector<std::uint8_t> v;
  v.reserve(14 + kV4Header + data);
  v.push_back('B');
  v.push_back('M');
  Put32(v, 14 + kV4Header + data);
  Put32(v, 0);
  Put32(v, 14 + kV4Header);
  Put32(v, kV4Header);
  Put32(v, std::uint32_t(picture.width));
  Put32(v, std::uint32_t(picture.height));
  Put16(v, 1);
  Put16(v, 32);
  Put32(v, kBitFields);
  Put32(v, data);
  Put32(v, 2835);  // 72 dpi
  Put32(v, 2835);
  Put32(v, 0);
  Put32(v, 0);
  // The 14 and 40 bytes written so far put the masks at position 54, where LoadBmpWithAlpha looks
  // for them.
  for (const std::uint32_t mask : kMasks) Put32(v, mask);
  Put32(v, 0x73524742);             // 'sRGB'
  // 54 bytes, 16 of masks, 4 of colour space and these 48 make 122, which is the 14 + kV4Header
  // announced as the pixel offset.
  v.resize(v.size() + 36 + 12, 0);  // the end points and gammas sRGB leaves unused
  for (int y = picture.height - 1; y >= 0; --y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.rgba.data() + (std::size_t(y) * picture.width + x) * 4;
      v.insert(v.end(), {p[2], p[1], p[0], p[3]});
    }
  return v;
}

std::optional<RgbaPicture> LoadBmpWithAlpha(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 14 + kV4Header || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::uint8_t* h = bytes.data();
  const std::uint32_t offset = Le32(h + 10);
  const std::int32_t width = std::int32_t(Le32(h + 18));
  const std::int32_t raw_height = std::int32_t(Le32(h + 22));
  if (Le32(h + 14) < kV4Header || Le16(h + 26) != 1 || Le16(h + 28) != 32 ||
      Le32(h + 30) != kBitFields)
    return std::nullopt;
  // The channel order is fixed in the copy loop below, so a file with other masks is refused
  // rather than read with its colours swapped.
  for (int i = 0; i < 4; ++i)
    if (Le32(h + 54 + 4 * i) != kMasks[i]) return std::nullopt;
  constexpr std::int32_t kMaxSide = 1024;  // an icon
  if (width <= 0 || width > kMaxSide || raw_height == 0 || raw_height < -kMaxSide ||
      raw_height > kMaxSide)
    return std::nullopt;
  const bool bottom_up = raw_height > 0;
  const int height = bottom_up ? raw_height : -raw_height;
  const std::size_t stride = std::size_t(width) * 4;
  if (offset < 14 + kV4Header || offset > bytes.size() || bytes.size() - offset < stride * height)
    return std::nullopt;
  RgbaPicture picture{width, height, std::vector<std::uint8_t>(stride * height)};
  for (int y = 0; y < height; ++y) {
    // The output runs top row first: in a bottom-up file of 3 rows, y = 0 reads file row 2.
    const std::uint8_t* row = h + offset + stride * std::size_t(bottom_up ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + std::size_t(x) * 4;
      std::uint8_t* out = picture.rgba.data() + (std::size_t(y) * width + x) * 4;
      out[0] = p[2];
      out[1] = p[1];
      out[2] = p[0];
      out[3] = p[3];
    }
  }
  return picture;
}

}  // namespace platform
