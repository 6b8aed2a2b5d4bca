// SPDX-License-Identifier: GPL-3.0-or-later
// The direct X11 path writes pixels as the server stores them: its masks, its pixel size and
// its byte order, whichever ours is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/x11.h"

namespace {

using platform::PixelPacker;
using platform::XPixelFormat;

TEST(PixelPacking, EachSizeAndBothByteOrdersAsTheServerStoresThem) {
  // Two pixels, blue, green, red each: a dark orange and pure white.
  const std::uint8_t bgr[] = {0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF};
  struct Case {
    const char* what;
    XPixelFormat format;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"32 bits, red high, least significant byte first",
       {0xFF0000, 0xFF00, 0xFF, 32, false},
       {0x33, 0x22, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0x00}},
      {"32 bits, red high, most significant byte first",
       {0xFF0000, 0xFF00, 0xFF, 32, true},
       {0x00, 0x11, 0x22, 0x33, 0x00, 0xFF, 0xFF, 0xFF}},
      {"32 bits, blue high, most significant byte first",
       {0xFF, 0xFF00, 0xFF0000, 32, true},
       {0x00, 0x33, 0x22, 0x11, 0x00, 0xFF, 0xFF, 0xFF}},
      {"24 bits, least significant byte first",
       {0xFF0000, 0xFF00, 0xFF, 24, false},
       {0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF}},
      {"24 bits, most significant byte first",
       {0xFF0000, 0xFF00, 0xFF, 24, true},
       {0x11, 0x22, 0x33, 0xFF, 0xFF, 0xFF}},
      // 5, 6 and 5 bits: 0x11 -> 2, 0x22 -> 8, 0x33 -> 6, so 0001 0001 0000 0110.
      {"16 bits, least significant byte first",
       {0xF800, 0x07E0, 0x001F, 16, false},
       {0x06, 0x11, 0xFF, 0xFF}},
      {"16 bits, most significant byte first",
       {0xF800, 0x07E0, 0x001F, 16, true},
       {0x11, 0x06, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(PixelPacker::Supports(c.format));
    const PixelPacker packer(c.format);
    ASSERT_EQ(std::size_t(packer.BytesPerPixel()) * 2, c.bytes.size());
    std::vector<std::uint8_t> out(c.bytes.size(), 0xAA);
    packer.Pack(bgr, 2, out.data());
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(PixelPacking, WhatItCannotWriteIsLeftToSdl) {
  const XPixelFormat refused[] = {
      {0xE0, 0x1C, 0x03, 8, false},         // a pixel of one byte
      {0xFF0000, 0xFF00, 0xFF, 48, false},  // no such size
      {0, 0, 0, 32, false},                 // a colour map, no masks
      {0xF0F000, 0xFF00, 0xFF, 32, false},  // a mask that is no single run of bits
      {0xFF0000, 0xFF00, 0xFF, 16, false},  // masks wider than the pixel
  };
  for (const XPixelFormat& f : refused)
    EXPECT_FALSE(PixelPacker::Supports(f)) << f.red_mask << " " << f.bits_per_pixel;
}

}  // namespace
