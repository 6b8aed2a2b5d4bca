// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps: colour-keyed drawing, clipping and the BMP format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/bitmap.h"

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

namespace {

// Builds small bitmaps in memory, runs one operation on them and compares the resulting pixels
// with values worked out by hand or by a simple per-pixel model. Sprite provides the keyed picture
// for the drawing tests, and its caller decides whether Transparent is set. The BMP tests pass the
// bytes from SaveBmp straight to LoadBmp, so no file is touched.
const Color kRed = Rgb(0xFF0000), kBlue = Rgb(0x0000FF), kGreen = Rgb(0x00FF00);

// A 4 x 3 sprite: key colour in the bottom-left pixel and one corner, green elsewhere.
Bitmap Sprite(Color key) {
  Bitmap s(4, 3, kGreen);
  // Rows count downwards, so (0, 2) is the bottom-left pixel that defines the key. The second one
  // at (3, 0) shows that pixels are left out by colour and not by place.
  s.SetPixel(0, 2, key);
  s.SetPixel(3, 0, key);
  return s;
}

}  // namespace

TEST(Bitmap, TransparentDrawLeavesOutTheBottomLeftColour) {
  Bitmap target(10, 10, kBlue);
  Bitmap s = Sprite(kRed);
  s.Transparent = true;
  target.Draw(2, 2, s);
  // Drawn at (2, 2), the sprite's pixel (0, 2) lands on (2, 4) and its (3, 0) on (5, 2).
  EXPECT_EQ(target.Pixel(2, 4), kBlue) << "bottom-left key pixel must not be drawn";
  EXPECT_EQ(target.Pixel(5, 2), kBlue) << "other key-coloured pixel must not be drawn";
  EXPECT_EQ(target.Pixel(3, 3), kGreen);
  EXPECT_EQ(target.Pixel(6, 2), kBlue) << "nothing outside the sprite";
}

TEST(Bitmap, KeyIsReadAtTheMomentOfDrawing) {
  Bitmap target(10, 10, kBlue);
  Bitmap s = Sprite(kRed);
  s.Transparent = true;
  s.SetPixel(0, 2, kGreen);  // now green is the key, and red is drawn
  target.Draw(0, 0, s);
  // The sprite's pixel (1, 1) is green, now the key, so the blue beneath stays.
  EXPECT_EQ(target.Pixel(1, 1), kBlue);
  EXPECT_EQ(target.Pixel(3, 0), kRed);
}

TEST(Bitmap, OpaqueDrawCopiesEveryPixel) {
  Bitmap target(10, 10, kBlue);
  // Transparent is left unset here, so the key colour is copied like any other.
  target.Draw(0, 0, Sprite(kRed));
  EXPECT_EQ(target.Pixel(0, 2), kRed);
  EXPECT_EQ(target.Pixel(3, 0), kRed);
}

TEST(Bitmap, DrawClipsAtEveryEdge) {
  struct Case {
    int x, y;
  };
  // In order: a 2 x 2 piece left at the top-left corner, another at the bottom-right, two draws
  // wholly outside, and a single pixel left at (0, 9).
  for (Case c : {Case{-2, -1}, Case{8, 8}, Case{-10, 0}, Case{10, 10}, Case{-3, 9}}) {
    Bitmap target(10, 10, kBlue);
    Bitmap s(4, 3, kGreen);
    target.Draw(c.x, c.y, s);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 3;
        ASSERT_EQ(target.Pixel(x, y), inside ? kGreen : kBlue)
            << "draw at (" << c.x << "," << c.y << ") pixel (" << x << "," << y << ")";
      }
  }
}

TEST(Bitmap, FillRectClips) {
  Bitmap b(5, 5, kBlue);
  // The rectangle is x, y, width, height: columns -2 to 1 and rows 3 to 12, of which columns 0 to
  // 1 and rows 3 to 4 lie in the bitmap.
  b.FillRect({-2, 3, 4, 10}, kRed);
  EXPECT_EQ(b.Pixel(0, 3), kRed);
  EXPECT_EQ(b.Pixel(1, 4), kRed);
  EXPECT_EQ(b.Pixel(2, 4), kBlue);
  EXPECT_EQ(b.Pixel(0, 2), kBlue);
}

TEST(Bitmap, ScanLineIsBlueGreenRed) {
  Bitmap b(2, 2);
  b.SetPixel(1, 1, Color{10, 20, 30});
  const std::uint8_t* row = std::as_const(b).ScanLine(1);
  // A pixel takes 3 bytes, so x = 1 starts at byte 3.
  EXPECT_EQ(row[3], 30);
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
}

TEST(Bmp, RoundTripKeepsEveryPixelWithRowPadding) {
  Bitmap b(5, 3);  // 15 bytes a row: padded to 16 in the file
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      b.SetPixel(x, y, Color{std::uint8_t(x * 40), std::uint8_t(y * 80), 7});
  const auto file = platform::SaveBmp(b);
  // 54 header bytes and three rows of 16 make 102.
  EXPECT_EQ(file.size(), 54u + 16 * 3);
  auto back = platform::LoadBmp(file);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Width(), 5);
  ASSERT_EQ(back->Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back->Pixel(x, y), b.Pixel(x, y));
}

TEST(Bmp, DamagedFilesAreRefused) {
  const auto good = platform::SaveBmp(Bitmap(5, 3, kRed));
  // Changes one byte in a copy of the good file, so a case fails for that single defect.
  auto with = [&](std::size_t at, std::uint8_t value) {
    auto f = good;
    f[at] = value;
    return f;
  };
  auto truncated = good;
  truncated.resize(good.size() - 1);
  // The patched fields are little-endian. Byte 18 is the low byte of the width, turning 5 into 0;
  // byte 21 is its high byte, giving 0x7F000005; byte 13 is the high byte of the pixel data
  // offset.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},              // empty
      truncated,       // pixel data cut short
      with(0, 'X'),    // not a BMP
      with(28, 8),     // 8 bits per pixel
      with(30, 1),     // compressed
      with(18, 0),     // zero width
      with(21, 0x7F),  // absurd width
      with(13, 0x7F),  // pixel data offset past the end
  };
  for (std::size_t i = 0; i < bad.size(); ++i)
    EXPECT_FALSE(platform::LoadBmp(bad[i])) << "case " << i;
}

// The icon's form: every channel and the alpha kept, whichever way the rows run; a file in
// any other form (the 24-bit pictures' among them) is refused.
TEST(Bmp, AlphaRoundTripKeepsEveryChannelAndRefusesOtherForms) {
  platform::RgbaPicture picture{3, 2, {}};
  for (int i = 0; i < 3 * 2 * 4; ++i) picture.rgba.push_back(std::uint8_t(i * 11 + 1));
  const auto file = platform::SaveBmpWithAlpha(picture);
  EXPECT_EQ(file.size(), 14u + 108 + 3 * 2 * 4);
  EXPECT_EQ(platform::LoadBmpWithAlpha(file), picture);
  // The same rows stored top-down (a negative height).
  auto top_down = file;
  const std::int32_t minus_two = -2;
  std::memcpy(top_down.data() + 22, &minus_two, 4);
  const std::size_t row = 3 * 4, at = 14 + 108;
  std::swap_ranges(top_down.begin() + at, top_down.begin() + at + row, top_down.begin() + at + row);
  EXPECT_EQ(platform::LoadBmpWithAlpha(top_down), picture);

  auto with = [&](std::size_t offset, std::uint8_t value) {
    auto f = file;
    f[offset] = value;
    return f;
  };
  auto truncated = file;
  truncated.pop_back();
  const std::vector<std::vector<std::uint8_t>> bad = {
      platform::SaveBmp(Bitmap(3, 2, kRed)),  // 24 bits, no alpha
      truncated,                              // pixel data cut short
      with(28, 24),                           // 24 bits per pixel in a version 4 header
      with(30, 0),                            // no masks
      with(56, 0),                            // no red mask
      with(69, 0),                            // no alpha mask
      with(19, 0x7F),                         // absurd width
  };
  for (std::size_t i = 0; i < bad.size(); ++i)
    EXPECT_FALSE(platform::LoadBmpWithAlpha(bad[i])) << "case " << i;
}

// Every screen pixel of an enlarged picture takes its colour from the source pixels around
// the point it maps back to, the same whatever the clip, and a keyed picture's key leaves
// what lies beneath.
TEST(Bitmap, DrawEnlargedFillsItsRectangleSmoothlyTheSameWhateverTheClip) {
  // A 5 x 4 source of distinct colours; its key (bottom-left) colour shows in two places.
  Bitmap src(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      src.SetPixel(x, y, Color{std::uint8_t(40 * x + 20), std::uint8_t(60 * y + 10), 7});
  src.SetPixel(3, 1, src.Pixel(0, 3));
  struct Case {
    platform::Rect to, clip;
    bool keyed;
  };
  const Case cases[] = {
      {{0, 0, 9, 7}, {0, 0, 40, 40}, false}, {{1, 2, 18, 14}, {0, 0, 40, 40}, false},
      {{1, 2, 18, 14}, {5, 4, 7, 6}, false}, {{-4, -2, 12, 8}, {0, 0, 40, 40}, false},
      {{1, 2, 18, 14}, {5, 4, 7, 6}, true},  {{2, 1, 24, 16}, {3, 3, 15, 9}, true},
      {{3, 3, 5, 4}, {0, 0, 40, 40}, false}, {{3, 3, 5, 4}, {4, 4, 2, 2}, true},
  };
  const Color under{9, 9, 9};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "onto " << c.to.x << "," << c.to.y << " " << c.to.w << "x"
                                    << c.to.h << (c.keyed ? " keyed" : ""));
    src.Transparent = c.keyed;
    Bitmap whole(30, 20, under), clipped(30, 20, under);
    whole.DrawEnlarged(src, c.to, {-100, -100, 300, 300});
    clipped.DrawEnlarged(src, c.to, c.clip);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const Color got = clipped.Pixel(x, y);
        if (!c.clip.Contains(x, y) || !c.to.Contains(x, y)) {
          ASSERT_EQ(got, under) << "outside: " << x << "," << y;
          continue;
        }
        ASSERT_EQ(got, whole.Pixel(x, y)) << "the clip changed " << x << "," << y;
        // The source pixel whose square holds this pixel's centre, and its neighbours.
        const int sx = (2 * (x - c.to.x) + 1) * 5 / (2 * c.to.w);
        const int sy = (2 * (y - c.to.y) + 1) * 4 / (2 * c.to.h);
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        bool any_key = false, all_key = true;
        for (int ny = std::max(0, sy - 1); ny <= std::min(3, sy + 1); ++ny)
          for (int nx = std::max(0, sx - 1); nx <= std::min(4, sx + 1); ++nx) {
            const Color p = src.Pixel(nx, ny);
            const bool key = c.keyed && p == src.TransparentColor();
            any_key |= key;
            all_key &= key;
            if (key) continue;
            const int ch[3] = {p.r, p.g, p.b};
            for (int k = 0; k < 3; ++k) {
              lo[k] = std::min(lo[k], ch[k]);
              hi[k] = std::max(hi[k], ch[k]);
            }
          }
        if (all_key) {
          ASSERT_EQ(got, under) << "the key shows what lies beneath: " << x << "," << y;
        } else if (!any_key) {
          const int ch[3] = {got.r, got.g, got.b};
          for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(ch[k] >= lo[k] && ch[k] <= hi[k])
                << x << "," << y << " channel " << k << ": " << ch[k] << " not in " << lo[k] << ".."
                << hi[k];
        }
      }
    // Its corners are the source's own corners, untouched by blending.
    if (!c.keyed && c.to.x >= 0 && c.to.y >= 0) {
      EXPECT_EQ(whole.Pixel(c.to.x, c.to.y), src.Pixel(0, 0));
      EXPECT_EQ(whole.Pixel(c.to.x + c.to.w - 1, c.to.y + c.to.h - 1), src.Pixel(4, 3));
    }
    // At its own size it is the picture itself.
    if (c.to.w == 5 && c.to.h == 4) {
      Bitmap drawn(30, 20, under);
      drawn.Draw(c.to.x, c.to.y, src, c.clip);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(clipped.Pixel(x, y), drawn.Pixel(x, y));
    }
  }
}

// Enlarged smoothly, not pixel by pixel: a ramp stays a ramp with steps between its pixels.
TEST(Bitmap, DrawEnlargedBlendsBetweenPixels) {
  Bitmap ramp(4, 1);
  for (int x = 0; x < 4; ++x) ramp.SetPixel(x, 0, Color{std::uint8_t(60 * x), 0, 0});
  Bitmap dst(36, 9);
  dst.DrawEnlarged(ramp, {0, 0, 36, 9}, {0, 0, 36, 9});
  std::set<int> shades;
  for (int x = 0; x < 36; ++x) {
    shades.insert(dst.Pixel(x, 4).r);
    if (x > 0) {
      EXPECT_GE(dst.Pixel(x, 4).r, dst.Pixel(x - 1, 4).r) << x;
    }
  }
  EXPECT_GT(shades.size(), 20u) << "each pixel of 9 repeated would give 4 shades";
}
