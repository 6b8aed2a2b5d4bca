// SPDX-License-Identifier: GPL-3.0-or-later
// Looks up the assets that cmake/embed_assets.cmake linked into the program.
#include "media/assets.h"

namespace {

struct AssetEntry {
  const std::uint8_t* begin;
  const std::uint8_t* end;
  const char* name;
};

}  // namespace

extern "C" const AssetEntry calvorin_asset_table[];

namespace media {

std::span<const std::uint8_t> Asset(std::string_view file) {
  for (const AssetEntry* e = calvorin_asset_table; e->name != nullptr; ++e) {
    if (file == e->name) return {e->begin, static_cast<std::size_t>(e->end - e->begin)};
  }
  return {};
}

}  // namespace media
