// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's PNG writer: read back with zlib's inflate, every file gives its pixels again,
// two encodings of the same pixels are the same bytes, and the icons are smaller than their
// pixels stored without compression.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "art/pictures.h"
#include "tools/assetgen/png.h"

namespace {

// Encodes pictures as PNG, reads them back with a small strict decoder and compares the pixels
// byte for byte. Pixels are held as four bytes each, row after row from the top, and both the
// encoder and the decoder work on that layout. The decoder checks the chunks first, then inflates
// the joined image data and undoes the row filters, giving a reason as text when a step fails. The
// icons must also come out smaller than a computed size for uncompressed storage.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Reads four bytes with the highest first: 00 00 00 0D gives 13. The caller must make sure that
// four bytes are there. The first byte is widened to unsigned before its shift by 24, as it could
// reach the sign bit of an int.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Chooses whichever of left, above and upper left is nearest to a + b - c; ties go to a, then to
// b. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and the result is 15.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return std::uint8_t(a);
  return std::uint8_t(pb <= pc ? b : c);
}

// A strict reader of what the writer makes (8-bit RGBA, one or more IDAT), or nullopt with why.
std::optional<Image> DecodePng(const std::vector<std::uint8_t>& png, std::string& why) {
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The comma expression stores the reason first and then returns the nullopt on its right; the
  // other failures below work the same way.
  if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
    return why = "no PNG signature", std::nullopt;
  Image image;
  std::vector<std::uint8_t> compressed;
  bool ended = false;
  for (std::size_t at = 8; !ended;) {
    // A chunk takes 12 bytes besides its data: length, type and CRC of four each. This check comes
    // before the length is read, the next one before the data is used. A file that stops without
    // IEND fails here too.
    if (at + 12 > png.size()) return why = "a chunk runs past the end", std::nullopt;
    const std::size_t length = Be32(png, at);
    if (at + 12 + length > png.size()) return why = "a chunk runs past the end", std::nullopt;
    const std::string type(png.begin() + std::ptrdiff_t(at + 4),
                           png.begin() + std::ptrdiff_t(at + 8));
    const std::uint8_t* data = png.data() + at + 8;
    // The CRC covers the type and the data but not the length field, hence the start at 4 and the
    // 4 added bytes.
    if (::crc32(0, png.data() + at + 4, uInt(length + 4)) != Be32(png, at + 8 + length))
      return why = "the CRC of " + type + " does not match", std::nullopt;
    if (type == "IHDR") {
      const std::vector<std::uint8_t> rest(data + 8, data + 13);
      if (length != 13 || rest != std::vector<std::uint8_t>{8, 6, 0, 0, 0})
        return why = "not 8-bit RGBA without interlace", std::nullopt;
      image.width = int(Be32(png, at + 8));
      image.height = int(Be32(png, at + 12));
    } else if (type == "IDAT") {
      // All IDAT chunks form one zlib stream, so they are joined and inflated together after the
      // loop.
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
      if (at + 12 != png.size()) return why = "bytes after IEND", std::nullopt;
    } else {
      return why = "an unexpected chunk " + type, std::nullopt;
    }
    at += 12 + length;
  }
  const std::size_t row = std::size_t(image.width) * 4;
  // Each row is preceded by one byte that names its filter.
  std::vector<std::uint8_t> raw((row + 1) * std::size_t(image.height));
  uLongf raw_size = uLongf(raw.size());
  // raw_size goes in as the room available and comes back as the bytes written. Too much data
  // makes the call fail; too little shows up in the size comparison.
  if (::uncompress(raw.data(), &raw_size, compressed.data(), uLong(compressed.size())) != Z_OK ||
      raw_size != raw.size())
    return why = "the image data does not inflate to its rows", std::nullopt;
  image.rgba.resize(row * std::size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t filter = raw[std::size_t(y) * (row + 1)];
    const std::uint8_t* in = raw.data() + std::size_t(y) * (row + 1) + 1;
    std::uint8_t* out = image.rgba.data() + std::size_t(y) * row;
    const std::uint8_t* up = y > 0 ? out - row : nullptr;
    for (std::size_t i = 0; i < row; ++i) {
      // The neighbours are decoded bytes, taken from the output: left is 4 bytes back, the same
      // channel of the previous pixel. Outside the picture they count as 0.
      const int a = i >= 4 ? out[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          return why = "row " + std::to_string(y) + " has filter " + std::to_string(filter),
                 std::nullopt;
      }
      // The sum wraps at 256, as the filters require: 250 plus a prediction of 10 gives 4.
      out[i] = std::uint8_t(in[i] + predicted);
    }
  }
  return image;
}

// The size of the same file with the rows stored in deflate's uncompressed blocks.
std::size_t StoredSize(int width, int height) {
  const std::size_t raw = (std::size_t(width) * 4 + 1) * std::size_t(height);
  // A stored block holds at most 65535 bytes, so the count is rounded up.
  const std::size_t blocks = (raw + 65534) / 65535;
  // Signature, IHDR, IDAT and IEND in turn. IDAT holds a 2-byte zlib header, 5 bytes per block,
  // the rows and a 4-byte checksum. For a 16 x 16 picture the rows take 1040 bytes in one block,
  // and the file 1108.
  return 8 + (12 + 13) + (12 + 2 + 5 * blocks + raw + 4) + 12;
}

void ExpectRoundTrip(const Image& image, const std::string& what) {
  const std::vector<std::uint8_t> png = assetgen::EncodePng(image.width, image.height, image.rgba);
  EXPECT_EQ(png, assetgen::EncodePng(image.width, image.height, image.rgba))
      << what << ": two encodings differ";
  std::string why;
  const std::optional<Image> back = DecodePng(png, why);
  ASSERT_TRUE(back) << what << ": " << why;
  EXPECT_EQ(back->width, image.width) << what;
  EXPECT_EQ(back->height, image.height) << what;
  // The sizes must match before the loop may index both arrays.
  ASSERT_EQ(back->rgba.size(), image.rgba.size()) << what;
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    ASSERT_EQ(back->rgba[i], image.rgba[i]) << what << ": byte " << i << " of the pixels differs";
}

TEST(Png, EveryIconDecodesToItsPixelsAndIsSmallerThanStored) {
  for (int size : art::kIconSizes) {
    const std::string what = "icon " + std::to_string(size);
    const Image icon{size, size, art::AppIconPixels(size)};
    ExpectRoundTrip(icon, what);
    const std::vector<std::uint8_t> png = assetgen::AppIconPng(size);
    EXPECT_EQ(png, assetgen::EncodePng(size, size, icon.rgba)) << what;
    EXPECT_LT(png.size(), StoredSize(size, size))
        << what << ": " << png.size() << " bytes against " << StoredSize(size, size) << " stored";
  }
}

// Pixels that exercise every filter's edge: one pixel, one row, one column, noise that no
// filter helps, steps in each channel, and a picture wider than one deflate block's rows.
TEST(Png, OtherPicturesDecodeToTheirPixels) {
  auto make = [](int w, int h, auto pixel) {
    Image image{w, h, {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int ch = 0; ch < 4; ++ch) image.rgba.push_back(std::uint8_t(pixel(x, y, ch)));
    return image;
  };
  // A fixed seed makes the noise the same in every run; the unsigned arithmetic wraps, and the top
  // 8 bits become the channel value.
  std::uint32_t seed = 12345;
  auto noise = [&seed](int, int, int) {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24);
  };
  // The gradient's rows take 2801 bytes each with the filter byte, 84030 in all, more than one
  // stored block can hold. Its values pass 255 and wrap when make narrows them to a byte.
  const struct {
    const char* what;
    Image image;
  } cases[] = {
      {"one pixel", make(1, 1, [](int, int, int ch) { return 40 * ch + 7; })},
      {"one row", make(37, 1, [](int x, int, int ch) { return x * 7 + ch; })},
      {"one column", make(1, 29, [](int, int y, int ch) { return 255 - y * 5 - ch; })},
      {"noise", make(61, 43, noise)},
      {"steps",
       make(50, 50, [](int x, int y, int ch) { return ((x / 5 + y / 7 + ch) % 2) * 255; })},
      {"gradient", make(700, 30, [](int x, int y, int ch) { return (x + 3 * y) * (ch + 1); })},
  };
  for (const auto& c : cases) ExpectRoundTrip(c.image, c.what);
}

}  // namespace
