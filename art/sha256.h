// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 of a byte string, as hex: names a font file exactly, the way sha256sum does.
#pragma once

#include <string>
#include <string_view>

namespace art {

std::string Sha256Hex(std::string_view bytes);

}  // namespace art
