// SPDX-License-Identifier: GPL-3.0-or-later
// The score and level readouts: numbers composed from the ten glyphs of the digit strip.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "screen/main_window.h"

namespace {

constexpr int kGlyphWidth = 13, kGlyphHeight = 18;
constexpr int kSlots = 10;
constexpr int kNumberWidth = kGlyphWidth * kSlots;  // the digit strip and the scratch: 130

}  // namespace

// Takes the strip's pixels once, column by column, and makes the scratch that every
// number is composed in.
void TForm1::PrepareDigits() {
  DigitScratch = platform::Bitmap(kNumberWidth, kGlyphHeight);
  const platform::Bitmap& strip = zece.Picture();
  const int rows = std::min(strip.Height(), kGlyphHeight);
  const int columns = std::min(strip.Width(), kNumberWidth);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* line = strip.ScanLine(y);
    for (int x = 0; x < columns; ++x)
      std::memcpy(&DigitGlyphs[std::size_t(x * kGlyphHeight + y) * 3], line + x * 3, 3);
  }
}

// Writes the glyph of digit into slot of the scratch, leaving out its pure black pixels.
void TForm1::PutGlyph(int digit, int slot) {
  for (int y = 0; y < kGlyphHeight; ++y) {
    std::uint8_t* line = DigitScratch.ScanLine(y) + slot * kGlyphWidth * 3;
    for (int i = 0; i < kGlyphWidth; ++i) {
      const std::uint8_t* g =
          &DigitGlyphs[std::size_t((digit * kGlyphWidth + i) * kGlyphHeight + y) * 3];
      if (g[0] == 0 && g[1] == 0 && g[2] == 0) continue;
      std::memcpy(line + i * 3, g, 3);
    }
  }
}

void TForm1::nr(std::int32_t n, platform::TImage& target, std::uint8_t digits) {
  if (digits == 10 && n < 0) return;
  if (digits == 2 && (n < 1 || n > 99)) return;

  for (int y = 0; y < kGlyphHeight; ++y) std::memset(DigitScratch.ScanLine(y), 0, kNumberWidth * 3);

  int slots[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  auto put = [&](int digit, int slot) {
    PutGlyph(digit, slot);
    slots[slot] = digit;
  };
  if (digits == 2) {
    put(n % 10, 1);
    put(n / 10 % 10, 0);
  } else if (digits == 10) {
    int length = 1;
    for (std::int32_t rest = n; rest >= 10; rest /= 10) ++length;
    // An odd spare slot goes to the left: the number sits half a glyph right of centre.
    const int pad = (kSlots - length) / 2;
    int slot = kSlots - 1 - pad;
    do {
      put(n % 10, slot--);
      n /= 10;
    } while (n > 0);
  }
  PutScaledNumber(target, slots);

  // Every pixel, black included, so nothing of an earlier, longer number remains. The
  // readout's canvas has its own size: the level readout keeps the first two slots.
  target.Canvas().Draw(0, 0, DigitScratch);
}

void TForm1::PutScaledNumber(platform::TImage& target, const int (&slots)[kSlots]) {
  platform::Bitmap* canvas = ScaledCanvas(target);
  const platform::Bitmap* strip =
      canvas ? DrawnPicture(::ClearView() ? "cleardigits.bmp" : "digits.bmp") : nullptr;
  if (!strip) return;
  // Glyph d lies in the strip's columns of its logical ones, 13 d to 13 d + 13, as the strip
  // was drawn at the scale; slot i on the readout where its logical edges map to. Where the
  // two differ by a column, the glyph's last one (its shadow's edge) is left out or blank.
  const platform::Scale& k = program.Scale;
  auto column = [&](int logical) { return int(std::lround(logical * k.n / 20.0)); };
  canvas->FillRect({0, 0, canvas->Width(), canvas->Height()}, platform::Rgb(0x000000));
  const int rows = std::min(canvas->Height(), strip->Height());
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slots[slot] < 0) continue;
    const int x0 = ScaledX(target, slot * kGlyphWidth);
    const int width = std::min(ScaledX(target, (slot + 1) * kGlyphWidth), canvas->Width()) - x0;
    const int g0 = column(slots[slot] * kGlyphWidth);
    const int glyph = column((slots[slot] + 1) * kGlyphWidth) - g0;
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* from = strip->ScanLine(y) + g0 * 3;
      std::uint8_t* to = canvas->ScanLine(y) + x0 * 3;
      for (int i = 0; i < std::min(width, glyph); ++i, from += 3, to += 3)
        if (from[0] != 0 || from[1] != 0 || from[2] != 0) std::memcpy(to, from, 3);
    }
  }
}

void TForm1::ShowScore(std::int32_t score) {
  nr(score, scorul, 10);
}

void TForm1::ShowLevel(std::int32_t level) {
  nr(level, nivelul, 2);
}
