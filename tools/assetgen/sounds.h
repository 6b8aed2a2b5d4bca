// SPDX-License-Identifier: GPL-3.0-or-later
// The sound clips of the game, synthesised into canonical 16-bit stereo PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// A canonical WAV image: RIFF header, 16-byte fmt chunk (PCM, 2 channels, 16 bits), data.
std::vector<std::uint8_t> Wav(int rate, const std::vector<double>& left,
                              const std::vector<double>& right);

// Every clip by file name, each of the exact length the game's timings were made for.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> AllClips();

}  // namespace assetgen
