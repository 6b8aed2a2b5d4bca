// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in pictures and clips: sizes, key colours, outlines and the WAV format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "media/assets.h"
#include "platform/bitmap.h"

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

namespace {

// Key colours expected in the bottom-left pixel of the pictures that are drawn with clear parts. A
// pixel of the same colour anywhere else in such a picture is left out as well, which is why the
// tests below look for stray key pixels inside the shapes.
const Color kBlack = Rgb(0x000000), kButtonKey = Rgb(0x540008), kPanelKey = Rgb(0x6D0000);

// Reads four bytes, lowest first, so 28 00 00 00 (hex) gives 40. The top byte is widened to
// unsigned before its shift, since a value of 0x80 or more would reach the sign bit of an int.
// There is no bounds check: callers assert the file's size first.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
// Gives the unsigned value; the clip test casts it to int16_t to get a signed sample, so FF FF
// reads as 65535 and then becomes -1.
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}

// ADD_FAILURE records the failure without returning, so it can be used in a function that has a
// result. The caller then goes on with an empty bitmap, and its own checks may fail too.
Bitmap Load(const std::string& name) {
  const auto bytes = media::Asset(name);
  std::optional<Bitmap> bmp = platform::LoadBmp(bytes);
  if (!bmp) ADD_FAILURE() << name << " is missing or not a 24-bit BMP";
  return bmp.value_or(Bitmap());
}

std::vector<std::string> CellPictures() {
  std::vector<std::string> names = {"empty.bmp"};
  for (int c = 1; c <= 7; ++c) {
    names.push_back("tile" + std::to_string(c) + ".bmp");
    names.push_back("flash" + std::to_string(c) + ".bmp");
  }
  return names;
}

// The set of pixels of a picture that are not its key colour.
std::set<std::pair<int, int>> Shape(const Bitmap& b) {
  // Pairs sort by x and then by y. That order is what lets std::includes compare two shapes.
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != b.TransparentColor()) s.insert({x, y});
  return s;
}

}  // namespace

TEST(Pictures, SizesFormatAndBottomLeftColours) {
  struct Fact {
    std::string name;
    int w, h;
    std::optional<Color> key;  // the bottom-left pixel, where the game relies on it
  };
  // The table for each picture's size and key. Those with nullopt have no key checked.
  std::vector<Fact> facts = {
      {"board.bmp", 800, 600, std::nullopt}, {"digits.bmp", 130, 18, kBlack},
      {"bplay.bmp", 44, 44, kButtonKey},     {"bexit.bmp", 44, 44, kButtonKey},
      {"bhelp.bmp", 44, 44, kButtonKey},     {"btune.bmp", 44, 44, kButtonKey},
      {"mesaj.bmp", 300, 180, kBlack},       {"butonok.bmp", 44, 44, kPanelKey},
      {"yes.bmp", 44, 44, kPanelKey},        {"nope.bmp", 44, 44, kPanelKey},
      {"intro.bmp", 300, 200, std::nullopt}, {"settings.bmp", 800, 600, std::nullopt},
      {"close.bmp", 88, 44, kButtonKey},     {"clearclose.bmp", 88, 44, kButtonKey},
      {"mark.bmp", 15, 16, kBlack},          {"icon.bmp", 32, 32, Rgb(0xFFFFFF)},
  };
  for (const std::string& name : CellPictures()) facts.push_back({name, 60, 51, kBlack});
  facts.push_back({"cursor.bmp", 60, 51, kBlack});
  facts.push_back({"ring.bmp", 52, 52, kBlack});
  for (const Fact& f : facts) {
    SCOPED_TRACE(f.name);
    const auto bytes = media::Asset(f.name);
    // 54 is the 14-byte file header plus the 40-byte information header, so the reads at 14, 28
    // and 30 stay inside the data. A failure here ends the whole test, not just this picture's
    // turn.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(Le32(bytes, 14), 40u) << "information header size";
    EXPECT_EQ(Le16(bytes, 28), 24u) << "bits per pixel";
    EXPECT_EQ(Le32(bytes, 30), 0u) << "compression";
    const Bitmap b = Load(f.name);
    EXPECT_EQ(b.Width(), f.w);
    EXPECT_EQ(b.Height(), f.h);
    if (f.key) {
      EXPECT_EQ(b.TransparentColor(), *f.key);
    }
  }
}

// The windows' icon has the program icon's own edge: clear corners, a solid field, and
// partly clear pixels between them where the hexagon's edge is smoothed.
TEST(Pictures, TheWindowIconIsTheProgramsIconWithItsAlpha) {
  const auto icon = platform::LoadBmpWithAlpha(media::Asset("windowicon.bmp"));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->width, 64);
  ASSERT_EQ(icon->height, 64);
  // Four bytes a pixel with alpha last: (63, 63) is byte (63 * 64 + 63) * 4 + 3 = 16383, the last
  // of 16384. The fixed 64 relies on the size assertions above.
  const auto alpha = [&](int x, int y) { return icon->rgba[(std::size_t(y) * 64 + x) * 4 + 3]; };
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  EXPECT_EQ(alpha(32, 32), 255);
  int partial = 0;
  for (int i = 3; i < 64 * 64 * 4; i += 4) partial += icon->rgba[i] > 0 && icon->rgba[i] < 255;
  EXPECT_GT(partial, 16);
}

TEST(Pictures, TheCursorIsABrightBandAlongTheCellsRim) {
  const Bitmap cursor = Load("cursor.bmp");
  const auto band = Shape(cursor);
  const auto outline = Shape(Load("empty.bmp"));
  EXPECT_TRUE(std::includes(outline.begin(), outline.end(), band.begin(), band.end()))
      << "never outside the cell";
  EXPECT_FALSE(band.contains({30, 25})) << "clear in the middle, so the cell shows";
  int bright = 0;
  for (auto [x, y] : band) {
    const Color c = cursor.Pixel(x, y);
    // Counts a pixel when its weighted brightness passes 200 of 255. Pure yellow gives about 226
    // and counts; pure green gives about 150 and does not.
    bright += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 200;
  }
  EXPECT_GT(bright, 300) << "a bright rim all round";
  // Every side of the hexagon carries it: the flat top, the bottom and both side points.
  for (auto [x, y] : {std::pair{30, 1}, std::pair{30, 49}, std::pair{2, 25}, std::pair{57, 25}})
    EXPECT_TRUE(band.contains({x, y})) << x << "," << y;
}

TEST(Pictures, CellsShareOneHexagonOutlineWithoutHoles) {
  const auto outline = Shape(Load("empty.bmp"));
  // Rows 0, 25 and 50: the flat top, the side points and the flat bottom.
  auto span = [&](int y) {
    // Start values outside the 60-pixel width, so the first pixel found replaces both. An empty
    // row stays at 99, -1, 0 and fails the run check below, as -1 - 99 + 1 is -99, not 0.
    int lo = 99, hi = -1, n = 0;
    for (auto [x, py] : outline)
      if (py == y) lo = std::min(lo, x), hi = std::max(hi, x), ++n;
    return std::tuple{lo, hi, n};
  };
  EXPECT_EQ(span(0), std::tuple(14, 45, 32));
  EXPECT_EQ(span(25), std::tuple(0, 59, 60));
  EXPECT_EQ(span(50), std::tuple(15, 45, 31));
  // Every row is one run: no key-coloured pixel inside the hexagon.
  for (int y = 0; y < 51; ++y) {
    auto [lo, hi, n] = span(y);
    // The set holds each x once, so the count equals the width from lo to hi only when there is no
    // gap. Row 0 has 45 - 14 + 1 = 32.
    EXPECT_EQ(n, hi - lo + 1) << "row " << y;
  }
  EXPECT_GT(3060 - int(outline.size()), 650) << "about 710 corner pixels are left out";
  for (const std::string& name : CellPictures()) {
    const auto shape = Shape(Load(name));
    // Equality works both ways: it catches a picture that spills over the outline and one whose
    // artwork uses its own key colour and so has a hole.
    EXPECT_EQ(shape, outline) << name << " must cover exactly the empty cell's outline";
  }
}

TEST(Pictures, RoundButtonsHaveNoKeyColourInsideTheirShape) {
  for (const char* name :
       {"bplay.bmp", "bexit.bmp", "bhelp.bmp", "btune.bmp", "butonok.bmp", "yes.bmp", "nope.bmp"}) {
    SCOPED_TRACE(name);
    const Bitmap b = Load(name);
    const Color key = b.TransparentColor();
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 44; ++x) {
        // The centre of a 44-pixel picture falls between pixels, so doubling keeps the sums whole:
        // x = 0 gives -43 and x = 43 gives 43.
        const int dx = 2 * x + 1 - 44, dy = 2 * y + 1 - 44;  // doubled offsets from the centre
        // Radius 19, doubled and squared, is 1444. On row 22, x = 3 gives 37 * 37 + 1 = 1370 and
        // is checked; x = 2 gives 1522 and is not. Pixels between this circle and the corners are
        // left unchecked.
        if (dx * dx + dy * dy <= 4 * 19 * 19) {
          EXPECT_NE(b.Pixel(x, y), key) << x << "," << y;
        }
      }
    for (int c : {0, 43}) {
      EXPECT_EQ(b.Pixel(c, 0), key);
      EXPECT_EQ(b.Pixel(c, 43), key);
    }
  }
  const Bitmap close = Load("close.bmp");
  // Only the middle block of the 88 x 44 picture is checked, not its left and right ends.
  for (int y = 6; y < 38; ++y)
    for (int x = 22; x < 66; ++x) EXPECT_NE(close.Pixel(x, y), kButtonKey) << x << "," << y;
}

TEST(Pictures, MessagePanelIsBlackOnlyAtItsFourCorners) {
  const Bitmap b = Load("mesaj.bmp");
  std::set<std::pair<int, int>> black;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == kBlack) black.insert({x, y});
  // Black is this picture's key, so a black pixel anywhere else would become a hole in the panel.
  EXPECT_EQ(black, (std::set<std::pair<int, int>>{{0, 0}, {299, 0}, {0, 179}, {299, 179}}));
  // The panel's body has the same colour as the key of butonok.bmp, yes.bmp and nope.bmp.
  EXPECT_EQ(b.Pixel(150, 120), kPanelKey) << "the body where the buttons sit";
}

TEST(Pictures, DigitGlyphsSitInTheirColumnsOnBlack) {
  const Bitmap b = Load("digits.bmp");
  std::set<std::vector<std::uint8_t>> glyphs;
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE(d);
    std::vector<std::uint8_t> pixels;
    bool orange = false, shadow = false;
    for (int y = 0; y < 18; ++y) {
      EXPECT_EQ(b.Pixel(13 * d, y), kBlack) << "first column of the glyph";
      // Each glyph takes 13 columns, so digit 3 covers x 39 to 51. All its pixels go into one
      // vector, and the set drops equal vectors, so ten entries mean ten different glyphs.
      for (int x = 13 * d; x < 13 * d + 13; ++x) {
        const Color p = b.Pixel(x, y);
        pixels.insert(pixels.end(), {p.r, p.g, p.b});
        orange = orange || b.Pixel(x, y) == Rgb(0xC94E16);
        shadow = shadow || b.Pixel(x, y) == Rgb(0x191919);
      }
    }
    EXPECT_TRUE(orange);
    EXPECT_TRUE(shadow);
    glyphs.insert(pixels);
  }
  EXPECT_EQ(glyphs.size(), 10u) << "every digit has its own glyph";
}

TEST(Pictures, BackgroundsLineUpWithTheLayout) {
  // The black points and the framed ones lie four pixels apart on each side (28 and 24, 281 and
  // 277), which pins the field's edge between them. Moving the field in the picture breaks this.
  const Bitmap board = Load("board.bmp");
  // The field: black at its corners and vertical sides, framed just outside them.
  for (auto [x, y] : {std::pair{518, 28}, {518, 572}, {281, 300}, {755, 300}, {518, 300}})
    EXPECT_EQ(board.Pixel(x, y), kBlack) << x << "," << y;
  for (auto [x, y] : {std::pair{518, 24}, {518, 576}, {277, 300}, {759, 300}})
    EXPECT_NE(board.Pixel(x, y), kBlack) << x << "," << y;
  // The panel's line texture between the wells and the field.
  EXPECT_EQ(board.Pixel(262, 300), Rgb(0x650007));
  EXPECT_EQ(board.Pixel(262, 301), Rgb(0x530007));

  const Bitmap settings = Load("settings.bmp");
  for (int y : {172, 232, 292}) EXPECT_EQ(settings.Pixel(89, y), kBlack) << "socket at y " << y;
  EXPECT_EQ(settings.Pixel(300, 400), Rgb(0x5B0105)) << "plain ground";
  EXPECT_NE(settings.Pixel(300, 20), Rgb(0x5B0105)) << "title band";
}

TEST(Clips, CanonicalStereoPcmOfTheExpectedLength) {
  struct Clip {
    const char* name;
    std::uint32_t rate, data;
  };
  // Lengths are in bytes of sample data, at four bytes a stereo frame: h3.wav has 7056 / (44100 *
  // 4) = 0.04 seconds.
  const Clip clips[] = {
      {"welcome.wav", 44100, 510164},  {"byebye.wav", 22050, 57040}, {"click.wav", 22050, 2324},
      {"click2.wav", 22050, 2540},     {"mesa.wav", 22050, 10952},   {"animare.wav", 22050, 32608},
      {"disa.wav", 22050, 22356},      {"notbad.wav", 22050, 73404}, {"goodjob.wav", 22050, 65852},
      {"excellent.wav", 22050, 65820}, {"h3.wav", 44100, 7056},      {"h4.wav", 44100, 7060},
      {"h5.wav", 44100, 7044},
  };
  for (const Clip& c : clips) {
    SCOPED_TRACE(c.name);
    const auto w = media::Asset(c.name);
    // The exact size leaves no room for further chunks after the samples, and makes the fixed
    // header offsets below valid to read.
    ASSERT_EQ(w.size(), 44 + c.data);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first eight bytes, hence 44 - 8 = 36 plus the data.
    EXPECT_EQ(Le32(w, 4), 36 + c.data);
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(w, 16), 16u);
    EXPECT_EQ(Le16(w, 20), 1u) << "PCM";
    EXPECT_EQ(Le16(w, 22), 2u) << "channels";
    EXPECT_EQ(Le32(w, 24), c.rate);
    EXPECT_EQ(Le32(w, 28), c.rate * 4);
    EXPECT_EQ(Le16(w, 32), 4u) << "block align";
    EXPECT_EQ(Le16(w, 34), 16u) << "bits";
    EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
    EXPECT_EQ(Le32(w, 40), c.data);
    // Audible, never clipped, and silent at both ends so that starting or cutting it does
    // not pop.
    int peak = 0;
    // Steps through the samples of both channels alike. The widening to int lets -32768 count as
    // 32768, which then fails the upper limit.
    for (std::size_t at = 44; at + 1 < w.size(); at += 2)
      peak = std::max(peak, std::abs(int(std::int16_t(Le16(w, at)))));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32000);
    EXPECT_LT(std::abs(int(std::int16_t(Le16(w, 44)))), 300);
    EXPECT_LT(std::abs(int(std::int16_t(Le16(w, w.size() - 2)))), 300);
  }
}
