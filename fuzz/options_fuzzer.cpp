// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the options loader takes any bytes, and the flags it gives save and load back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "records/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using records::OptionFlags;
  const std::span<const std::uint8_t> bytes(data, size);
  const OptionFlags flags = records::ParseOptions(bytes);
  // Each flag is its stored byte, or off when the file is too short.
  const std::uint8_t expected[3] = {size > 0 ? data[0] : std::uint8_t{0},
                                    size > 1 ? data[1] : std::uint8_t{0},
                                    size > 2 ? data[2] : std::uint8_t{0}};
  if (flags.SoundOn != expected[0] || flags.ShowNext != expected[1] || flags.Animate != expected[2])
    std::abort();
  // The three bytes a save writes load as the same flags.
  const std::uint8_t saved[3] = {flags.SoundOn, flags.ShowNext, flags.Animate};
  if (!(records::ParseOptions(saved) == flags)) std::abort();
  return 0;
}
