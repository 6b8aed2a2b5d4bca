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
  uLongf made = uLongf(length);
  // The stream must end at exactly that length: shorter or longer is damage too.
  if (uncompress(bytes.data(), &made, packed.data() + 8, uLong(packed.size() - 8)) != Z_OK ||
      made != length)
    return false;
  out = std::move(bytes);
  return true;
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
