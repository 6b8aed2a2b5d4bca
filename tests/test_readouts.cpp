// SPDX-License-Identifier: GPL-3.0-or-later
// The score and level readouts, read back from their bitmaps and compared with the glyphs
// of the digit strip.
#include <gtest/gtest.h>

#include <string>

#include "expected_pictures.h"
#include "main_window_app.h"

using expected::FirstDifference;
using expected::kGlyphHeight;
using expected::kGlyphWidth;
using platform::Bitmap;

namespace {

// Draws numbers with Form1->nr and compares the readout's bitmap with one that expected::Number
// builds for the same text. SetUp starts the window and first checks the digit strip, since both
// the expected pictures and the readouts rest on it. Score describes a readout of ten slots, 130
// pixels wide, and Level one of two slots, 26 pixels wide. The later tests cover refused numbers,
// overwriting, and how the digits lie over the board in the window.
class Readouts : public MainWindowApp {
 protected:
  void SetUp() override {
    MainWindowApp::SetUp();
    Start();
    const Bitmap& strip = Form1->zece.Picture();
    ASSERT_EQ(strip.Width(), 130);
    ASSERT_EQ(strip.Height(), kGlyphHeight);
    // Every glyph must have strokes, or comparing with it proves nothing.
    for (int d = 0; d < 10; ++d) {
      bool strokes = false;
      for (int y = 0; y < kGlyphHeight; ++y)
        for (int i = 0; i < kGlyphWidth; ++i)
          strokes = strokes || !(strip.Pixel(d * kGlyphWidth + i, y) == platform::Color{});
      ASSERT_TRUE(strokes) << "glyph " << d;
    }
  }
  // first_slot counts glyph widths from the left edge: slot 4 starts at x = 52.
  static Bitmap Score(const std::string& text, int first_slot) {
    return expected::Number(text, first_slot, 130);
  }
  static Bitmap Level(const std::string& text) { return expected::Number(text, 0, 26); }
};

TEST_F(Readouts, GlyphsAreTakenColumnByColumnFromTheStrip) {
  const Bitmap& strip = Form1->zece.Picture();
  // 130 columns of 18 rows at 3 bytes a pixel.
  ASSERT_EQ(Form1->DigitGlyphs.size(), 7020u);
  for (int x : {0, 1, 64, 128, 129})
    for (int y : {0, 9, 17}) {
      // Columns are stored one after another, top to bottom, so pixel (1, 0) starts at byte (1 *
      // 18 + 0) * 3 = 54. The three bytes are in the reverse order of Color's fields.
      const std::uint8_t* g = &Form1->DigitGlyphs[std::size_t(x * kGlyphHeight + y) * 3];
      const platform::Color c = strip.Pixel(x, y);
      EXPECT_EQ((platform::Color{g[2], g[1], g[0]}), c) << x << "," << y;
    }
  EXPECT_EQ(Form1->DigitScratch.Width(), 130);
  EXPECT_EQ(Form1->DigitScratch.Height(), kGlyphHeight);
}

TEST_F(Readouts, ScoreIsCentredInTenSlots) {
  struct Case {
    std::int32_t n;
    int x_from, x_to;  // where the number lies in the readout
  };
  // The first slot is 5 minus half the digit count, rounded down: 150 has three digits and starts
  // at slot 4, x = 52. An odd count leaves one more free slot on the left than on the right.
  const Case cases[] = {
      {0, 65, 77},         {7, 65, 77},          {15, 52, 77},         {150, 52, 90},
      {1500, 39, 90},      {12345, 39, 103},     {123456, 26, 103},    {1234567, 26, 116},
      {98765432, 13, 116}, {123456789, 13, 129}, {2147483647, 0, 129},
  };
  for (const Case& c : cases) {
    const std::string text = std::to_string(c.n);
    // Checks the table itself: the range must be exactly as wide as the digits.
    ASSERT_EQ(c.x_to - c.x_from + 1, kGlyphWidth * int(text.size())) << c.n;
    Form1->nr(c.n, Form1->scorul, 10);
    EXPECT_EQ(FirstDifference(Form1->scorul.Picture(), Score(text, c.x_from / kGlyphWidth)),
              std::nullopt)
        << "score " << c.n;
  }
}

TEST_F(Readouts, LevelShowsTwoDigitsWithALeadingZero) {
  struct Case {
    std::int32_t n;
    const char* shows;
  };
  const Case cases[] = {{1, "01"}, {7, "07"}, {10, "10"}, {99, "99"}};
  for (const Case& c : cases) {
    Form1->nr(c.n, Form1->nivelul, 2);
    EXPECT_EQ(FirstDifference(Form1->nivelul.Picture(), Level(c.shows)), std::nullopt)
        << "level " << c.n;
  }
}

TEST_F(Readouts, ReadoutsShowNothingUntilFirstDrawn) {
  EXPECT_FALSE(Form1->scorul.HasPicture());
  EXPECT_FALSE(Form1->nivelul.HasPicture());
  // The limits differ: a score may be 0 but not negative, while a level must be from 1 to 99.
  Form1->nr(-1, Form1->scorul, 10);
  Form1->nr(0, Form1->nivelul, 2);
  EXPECT_FALSE(Form1->scorul.HasPicture()) << "a refused number creates no picture";
  EXPECT_FALSE(Form1->nivelul.HasPicture());
}

TEST_F(Readouts, OutOfRangeKeepsTheOldPicture) {
  Form1->nr(150, Form1->scorul, 10);
  Form1->nr(42, Form1->nivelul, 2);
  // The last value is the smallest 32-bit integer, which has no positive counterpart, so negating
  // it would overflow. It is written as a subtraction because 2147483648 does not fit an int.
  for (std::int32_t n : {-1, -150, std::int32_t(-2147483647 - 1)}) {
    Form1->nr(n, Form1->scorul, 10);
    EXPECT_EQ(FirstDifference(Form1->scorul.Picture(), Score("150", 4)), std::nullopt) << n;
  }
  for (std::int32_t n : {0, 100, -7, 2147483647}) {
    Form1->nr(n, Form1->nivelul, 2);
    EXPECT_EQ(FirstDifference(Form1->nivelul.Picture(), Level("42")), std::nullopt) << n;
  }
}

TEST_F(Readouts, AShorterNumberLeavesNothingOfTheLongerOne) {
  Form1->nr(1500, Form1->scorul, 10);
  // 1500 filled slots 3 to 6 and 15 fills only 4 and 5, so slots 3 and 6 must be cleared.
  Form1->nr(15, Form1->scorul, 10);
  EXPECT_EQ(FirstDifference(Form1->scorul.Picture(), Score("15", 4)), std::nullopt);
  Form1->nr(88, Form1->nivelul, 2);
  // Here both numbers fill both slots, so the old digits lie directly under the new ones.
  Form1->nr(11, Form1->nivelul, 2);
  EXPECT_EQ(FirstDifference(Form1->nivelul.Picture(), Level("11")), std::nullopt);
}

TEST_F(Readouts, OnlyTheStrokesShowOverTheBoard) {
  RunFor(4000);  // the board picture shows from the eighth tick
  Form1->nr(8, Form1->scorul, 10);
  platform::Application.ProcessMessages();
  const Bitmap& frame = backend->WindowImage(*Form1);
  const Bitmap& board = Form1->Image1.Picture();
  const Bitmap& strip = Form1->zece.Picture();
  int strokes = 0, background = 0;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < 130; ++x) {
      const int fx = Form1->scorul.Left() + x, fy = Form1->scorul.Top() + y;
      // A single digit sits in slot 5, columns 65 to 77, and the 8 starts at strip column 104: x =
      // 70 is compared with strip column 109. Black pixels inside the glyph count as background.
      const bool glyph =
          x >= 65 && x < 78 && !(strip.Pixel(8 * kGlyphWidth + x - 65, y) == platform::Color{});
      if (glyph) {
        ++strokes;
        EXPECT_EQ(frame.Pixel(fx, fy), strip.Pixel(8 * kGlyphWidth + x - 65, y)) << x << "," << y;
      } else {
        ++background;
        // The readout's pixel (x, y) lies over the board picture's pixel (85 + x, 530 + y), which
        // must show through unchanged.
        EXPECT_EQ(frame.Pixel(fx, fy), board.Pixel(85 + x, 530 + y)) << x << "," << y;
      }
    }
  // Without both counts the loop could pass having compared only one kind of pixel.
  EXPECT_GT(strokes, 0);
  EXPECT_GT(background, 0);
}

TEST_F(Readouts, ViewCallsDrawTheirReadout) {
  // Goes through the View interface instead of nr, so the test also covers which readout and how
  // many slots each call uses.
  game::View& view = *Form1;
  view.ShowScore(2024);
  EXPECT_EQ(FirstDifference(Form1->scorul.Picture(), Score("2024", 3)), std::nullopt);
  view.ShowLevel(9);
  EXPECT_EQ(FirstDifference(Form1->nivelul.Picture(), Level("09")), std::nullopt);
}

}  // namespace
