// SPDX-License-Identifier: GPL-3.0-or-later
// Looks up the assets that cmake/embed_assets.cmake linked into the program, deflated.
#include "media/assets.h"

#include "platform/packed.h"

extern "C" const platform::LinkedFile calvorin_asset_table[];

namespace media {

std::span<const std::uint8_t> Asset(std::string_view file) {
  return platform::Unpacked(calvorin_asset_table, file);
}

std::vector<std::uint8_t> AssetCopy(std::string_view file) {
  return platform::UnpackedCopy(calvorin_asset_table, file);
}

}  // namespace media
