// SPDX-License-Identifier: GPL-3.0-or-later
// Inflates the files linked into the program, each once.
#include "platform/packed.h"

#include <zlib.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

bool Inflate(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out) {
  if (packed.size() < 8) return false;
  std::uint64_t length = 0;
  for (int i = 0; i < 8; ++i) length |= std::uint64_t(packed[i]) << (8 * i);
  // No linked file comes near this; a larger length is damage, not a file to allocate for.
  if (length > (std::uint64_t(1) << 30)) return false;
  std::vector<std::uint8_t> bytes(length);
  // The stream must end at exactly that length and with the last byte given: shorter, longer
  // or followed by anything is damage too.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(packed.data() + 8);
  z.avail_in = uInt(packed.size() - 8);
  std::uint8_t spare = 0;  // room for one byte more than promised, to see there is none
  z.next_out = length > 0 ? bytes.data() : &spare;
  z.avail_out = length > 0 ? uInt(length) : 1;
  int result = inflate(&z, Z_FINISH);
  if (result == Z_BUF_ERROR && length > 0 && z.avail_out == 0) {
    z.next_out = &spare;
    z.avail_out = 1;
    result = inflate(&z, Z_FINISH);
  }
  const bool whole = result == Z_STREAM_END && z.total_out == length && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return false;
  out = std::move(bytes);
  return true;
}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes, int level) {
  uLongf length = compressBound(uLong(bytes.size()));
  std::vector<std::uint8_t> out(8 + length);
  for (int i = 0; i < 8; ++i)
    out[std::size_t(i)] = std::uint8_t(std::uint64_t(bytes.size()) >> (8 * i));
  if (compress2(out.data() + 8, &length, bytes.data(), uLong(bytes.size()), level) != Z_OK)
    return {};
  out.resize(8 + length);
  out.shrink_to_fit();
  return out;
}

std::vector<std::uint8_t> UnpackedCopy(const LinkedFile* table, std::string_view name) {
  std::vector<std::uint8_t> bytes;
  for (const LinkedFile* e = table; e->name != nullptr; ++e)
    if (name == e->name) {
      if (!Inflate({e->begin, std::size_t(e->end - e->begin)}, bytes)) bytes.clear();
      break;
    }
  return bytes;
}

std::span<const std::uint8_t> Unpacked(const LinkedFile* table, std::string_view name) {
  // Node-based, so a file's bytes stay where they are as others are inflated.
  static std::mutex lock;
  static auto& inflated = *new std::map<const LinkedFile*, std::vector<std::uint8_t>>;
  for (const LinkedFile* e = table; e->name != nullptr; ++e) {
    if (name != e->name) continue;
    const std::lock_guard hold(lock);
    auto [it, added] = inflated.try_emplace(e);
    if (added && !Inflate({e->begin, std::size_t(e->end - e->begin)}, it->second))
      it->second.clear();
    return it->second;
  }
  return {};
}

}  // namespace platform
