// SPDX-License-Identifier: GPL-3.0-or-later
// PNG encoding: signature, IHDR, one IDAT of a zlib stream, IEND. Each row takes the filter
// that leaves the smallest sum of its bytes read as signed, then zlib deflates it all at its
// best level with fixed parameters (the strategy made for filtered rows), so the same pixels
// always give the same bytes with one version of zlib; no time or text chunks are written.
#include "tools/assetgen/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "art/pictures.h"

namespace assetgen {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
  Put32(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, std::uint32_t(::crc32_z(0, out.data() + start, out.size() - start)));
}

std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return std::uint8_t(a);
  return std::uint8_t(pb <= pc ? b : c);
}

// The row filtered by type (0 none, 1 sub, 2 up, 3 average, 4 Paeth), prev the row above
// (nullptr for the first).
void Filter(int type, const std::uint8_t* row, const std::uint8_t* prev, std::size_t size,
            std::uint8_t* out) {
  constexpr std::size_t kPixel = 4;
  for (std::size_t i = 0; i < size; ++i) {
    const int a = i >= kPixel ? row[i - kPixel] : 0;
    const int b = prev ? prev[i] : 0;
    const int c = prev && i >= kPixel ? prev[i - kPixel] : 0;
    int predicted = 0;
    switch (type) {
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
        break;
    }
    out[i] = std::uint8_t(row[i] - predicted);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * std::size_t(height));
  std::vector<std::uint8_t> trial(row), best(row);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* line = rgba.data() + std::size_t(y) * row;
    const std::uint8_t* above = y > 0 ? line - row : nullptr;
    int best_type = 0;
    unsigned long best_cost = ~0ul;
    for (int type = 0; type <= 4; ++type) {
      Filter(type, line, above, row, trial.data());
      unsigned long cost = 0;
      for (std::uint8_t v : trial) cost += unsigned(std::abs(int(std::int8_t(v))));
      if (cost < best_cost) {
        best_cost = cost;
        best_type = type;
        best.swap(trial);
      }
    }
    raw.push_back(std::uint8_t(best_type));
    raw.insert(raw.end(), best.begin(), best.end());
  }

  std::vector<std::uint8_t> zlib(::compressBound(uLong(raw.size())));
  z_stream stream{};
  if (::deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_FILTERED) != Z_OK)
    throw std::runtime_error("zlib: deflateInit2 failed");
  stream.next_in = raw.data();
  stream.avail_in = uInt(raw.size());
  stream.next_out = zlib.data();
  stream.avail_out = uInt(zlib.size());
  const int done = ::deflate(&stream, Z_FINISH);
  zlib.resize(stream.total_out);
  ::deflateEnd(&stream);
  if (done != Z_STREAM_END) throw std::runtime_error("zlib: deflate did not finish");

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, std::uint32_t(width));
  Put32(header, std::uint32_t(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

std::vector<std::uint8_t> AppIconPng(int size) {
  return EncodePng(size, size, art::AppIconPixels(size));
}

}  // namespace assetgen
