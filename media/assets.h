// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and clips of assets/, linked into the program; looked up by file name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace media {

// The bytes of assets/<file> as linked into the program, inflated on first use and kept;
// empty when there is no such asset.
std::span<const std::uint8_t> Asset(std::string_view file);
// The same bytes inflated afresh, not kept: for a picture, which is decoded and then kept as
// pixels alone.
std::vector<std::uint8_t> AssetCopy(std::string_view file);

}  // namespace media
