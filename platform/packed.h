// SPDX-License-Identifier: GPL-3.0-or-later
// Files linked into the program deflated (cmake/embed_files.cmake, tools/pack.cpp), found by
// name and inflated once, on first use; the inflated bytes are kept for the whole run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// A row of a table of linked files, as the assembler lays it out; a row of nulls ends it.
struct LinkedFile {
  const std::uint8_t* begin;
  const std::uint8_t* end;
  const char* name;
};

// The inflated bytes of the file of that name in the table; empty when there is none, or when
// its bytes are damaged. Safe from any thread.
std::span<const std::uint8_t> Unpacked(const LinkedFile* table, std::string_view name);
// The same bytes inflated afresh and not kept, for what is read once and decoded (a picture):
// its inflated file need not stay in memory beside it.
std::vector<std::uint8_t> UnpackedCopy(const LinkedFile* table, std::string_view name);

// One packed file's bytes inflated: the 8-byte length, least significant first, then a zlib
// stream of exactly that many bytes. False, leaving out as it was, when they are damaged.
bool Inflate(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out);
// bytes packed so (zlib's level: 1 the quickest); empty when zlib fails.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes, int level);

}  // namespace platform
