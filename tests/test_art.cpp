// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn by art/ at a scale: at 1 the committed assets/ byte for byte; at 1.8 and
// 3.6 every picture round(size * s) pixels, and what was drawn a pixel at a time at 1 (the
// board's stripes, the digits' black columns, the panel's corners, the keyed outlines)
// following its rule there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "art/catalog.h"
#include "art/pictures.h"
#include "art/raster.h"
#include "media/assets.h"
#include "platform/bitmap.h"

using platform::Bitmap;

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bitmap Committed(const std::string& name) {
  return platform::LoadBmp(media::Asset(name)).value_or(Bitmap());
}

int Scaled(int logical, int twentieths) {
  return int(std::lround(logical * twentieths / 20.0));
}

}  // namespace

TEST(Art, AtScaleOneEveryPictureIsTheCommittedOne) {
  std::vector<std::pair<std::string, Bitmap>> drawn;
  for (const std::string& name : art::PictureNames())
    drawn.emplace_back(name, art::DrawPicture(name));
  ASSERT_EQ(drawn.size(), 53u);
  // The lettering is byte for byte only on the font stack that made assets/ (as the
  // generator's check has it).
  const std::string stack =
      "# The font stack that drew the lettering of these pictures.\n" + art::FontStack();
  if (stack != ReadText(std::filesystem::path(CALVORIN_ASSETS_DIR) / "FONTSTACK"))
    GTEST_SKIP() << "another font stack than the one that made assets/:\n" << stack;
  for (const auto& [name, picture] : drawn) {
    const std::string text = ReadText(std::filesystem::path(CALVORIN_ASSETS_DIR) / name);
    const std::vector<std::uint8_t> file(text.begin(), text.end());
    const std::vector<std::uint8_t> saved = platform::SaveBmp(picture);
    EXPECT_TRUE(saved == file) << name;
  }
}

TEST(Art, AtLargerScalesEveryPictureHasItsSizeAndItsRules) {
  for (int n : {36, 72}) {
    const art::ScaledDrawing scale(n);
    std::map<std::string, Bitmap> drawn;
    for (const std::string& name : art::PictureNames()) {
      const Bitmap one = Committed(name);
      Bitmap picture = art::DrawPicture(name);
      EXPECT_EQ(picture.Width(), Scaled(one.Width(), n)) << name << " at " << n << "/20";
      EXPECT_EQ(picture.Height(), Scaled(one.Height(), n)) << name << " at " << n << "/20";
      drawn.emplace(name, std::move(picture));
    }

    // The brushed metal is lines one screen pixel high: on a plain stretch of the board, left of
    // the field's frame, each row differs from the next and equals the one after.
    const Bitmap& board = drawn["board.bmp"];
    for (int y = Scaled(250, n); y < Scaled(260, n); ++y)
      for (int x = Scaled(262, n); x < Scaled(266, n); ++x) {
        EXPECT_NE(board.Pixel(x, y), board.Pixel(x, y + 1)) << x << "," << y << " at " << n;
        EXPECT_EQ(board.Pixel(x, y), board.Pixel(x, y + 2)) << x << "," << y << " at " << n;
      }

    // Each digit's first logical column is black, as many screen columns as it covers.
    for (const char* strip : {"digits.bmp", "cleardigits.bmp"}) {
      const Bitmap& digits = drawn[strip];
      for (int d = 0; d < 10; ++d)
        for (int x = Scaled(13 * d, n); x < Scaled(13 * d + 1, n); ++x)
          for (int y = 0; y < digits.Height(); ++y)
            ASSERT_EQ(digits.Pixel(x, y), art::kBlackKey) << strip << " " << x << "," << y;
    }

    // The message panel carries its key colour at its four corner pixels only.
    for (const char* panel : {"mesaj.bmp", "clearmesaj.bmp"}) {
      const Bitmap& p = drawn[panel];
      int keyed = 0;
      for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
          if (p.Pixel(x, y) == art::kBlackKey) {
            ++keyed;
            EXPECT_TRUE((x == 0 || x == p.Width() - 1) && (y == 0 || y == p.Height() - 1))
                << panel << " " << x << "," << y;
          }
      EXPECT_EQ(keyed, 4) << panel;
    }

    // A tile is its key colour exactly where a pixel's centre lies outside the cell.
    const Bitmap& tile = drawn["tile3.bmp"];
    const double s = n / 20.0;
    for (int y = 0; y < tile.Height(); ++y)
      for (int x = 0; x < tile.Width(); ++x)
        ASSERT_EQ(tile.Pixel(x, y) == art::kBlackKey, !art::InCellAt((x + 0.5) / s, (y + 0.5) / s))
            << x << "," << y << " at " << n;
  }
}

TEST(Art, ScalesAreWholeTwentieths) {
  const struct {
    const char* text;
    int twentieths;
  } cases[] = {{"1", 20},    {"1.8", 36}, {"2.35", 47}, {"3.6", 72},   {"1.25", 25}, {"2", 40},
               {"1.05", 21}, {"1.03", 0}, {"0.95", 0},  {"", 0},       {"1.", 0},    {".5", 0},
               {"-2", 0},    {"2x", 0},   {"1.8.1", 0}, {"1.250", 25}, {"9999", 0}};
  for (const auto& c : cases) EXPECT_EQ(art::ParseTwentieths(c.text), c.twentieths) << c.text;
}
