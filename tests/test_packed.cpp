// SPDX-License-Identifier: GPL-3.0-or-later
// The files linked into the program deflated: each inflates to the committed file byte for
// byte, and damaged bytes inflate to nothing rather than to a picture of garbage.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/assets.h"
#include "platform/packed.h"
#include "platform/text.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// As tools/pack.cpp writes it.
std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& bytes) {
  uLongf length = compressBound(uLong(bytes.size()));
  std::vector<std::uint8_t> out(8 + length);
  for (int i = 0; i < 8; ++i) out[i] = std::uint8_t(std::uint64_t(bytes.size()) >> (8 * i));
  EXPECT_EQ(compress2(out.data() + 8, &length, bytes.data(), uLong(bytes.size()), 9), Z_OK);
  out.resize(8 + length);
  return out;
}

}  // namespace

TEST(Packed, EveryAssetInflatesToTheCommittedFile) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CALVORIN_ASSETS_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".bmp" && entry.path().extension() != ".wav") continue;
    const auto linked = media::Asset(name);
    const std::vector<std::uint8_t> committed = ReadFile(entry.path());
    ASSERT_FALSE(committed.empty()) << name;
    EXPECT_TRUE(std::equal(linked.begin(), linked.end(), committed.begin(), committed.end()))
        << name << ": " << linked.size() << " bytes linked, " << committed.size() << " committed";
    // Inflated once: the second look finds the same bytes where the first left them.
    EXPECT_EQ(media::Asset(name).data(), linked.data()) << name;
    EXPECT_EQ(media::AssetCopy(name), committed) << name;
    ++count;
  }
  EXPECT_GT(count, 50);
  EXPECT_TRUE(media::Asset("no-such-picture.bmp").empty());
  EXPECT_TRUE(media::AssetCopy("no-such-picture.bmp").empty());
}

TEST(Packed, TheFacesOfTheLetteringAreLinked) {
  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf",
                           "DejaVuSans-BoldOblique.ttf"}) {
    const auto bytes = platform::LinkedFace(face);
    ASSERT_GT(bytes.size(), 100000u) << face;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("\0\1\0\0", 4)) << face;
  }
}

TEST(Packed, DamagedBytesInflateToNothing) {
  std::vector<std::uint8_t> bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 % 251);
  const std::vector<std::uint8_t> good = Pack(bytes);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(platform::Inflate(good, out));
  EXPECT_EQ(out, bytes);

  auto longer = good, shorter = good, flipped = good, huge = good;
  longer[0] = std::uint8_t(longer[0] + 1);    // promises a byte more than the stream holds
  shorter[0] = std::uint8_t(shorter[0] - 1);  // a byte less
  flipped[good.size() / 2] ^= 0x40;           // the stream itself damaged
  huge[7] = 0x80;                             // a length no linked file has
  const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 10);
  const std::vector<std::uint8_t> headless(good.begin(), good.begin() + 5);
  const std::vector<const std::vector<std::uint8_t>*> damages = {&longer, &shorter,   &flipped,
                                                                 &huge,   &truncated, &headless};
  for (const std::vector<std::uint8_t>* damaged : damages) {
    std::vector<std::uint8_t> kept = {1, 2, 3};
    EXPECT_FALSE(platform::Inflate(*damaged, kept));
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{1, 2, 3}));
  }
}
