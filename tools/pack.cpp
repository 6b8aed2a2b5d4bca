// SPDX-License-Identifier: GPL-3.0-or-later
// calvorin-pack IN OUT: deflates a file for linking into the program (cmake/embed_files.cmake),
// as platform/packed.cpp reads it: the length of IN as 8 bytes, least significant first, then
// IN as one zlib stream at the best level. The same file always gives the same bytes.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  uLongf length = compressBound(uLong(bytes.size()));
  std::vector<std::uint8_t> out(8 + length);
  for (int i = 0; i < 8; ++i) out[i] = std::uint8_t(std::uint64_t(bytes.size()) >> (8 * i));
  if (compress2(out.data() + 8, &length, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) !=
      Z_OK) {
    std::fprintf(stderr, "cannot deflate %s\n", argv[1]);
    return 1;
  }
  out.resize(8 + length);
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
