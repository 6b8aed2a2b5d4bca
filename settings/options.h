// The three options and their file "calvorin.ini": three bytes, SoundOn, ShowNext, Animate.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

// One byte each; any byte other than 0 counts as on. Off until the file is read.
struct OptionFlags {
  std::uint8_t SoundOn = 0;
  std::uint8_t ShowNext = 0;
  std::uint8_t Animate = 0;
};

extern OptionFlags options;

inline constexpr const char* kOptionsFile = "calvorin.ini";

// Switches a flag: on (any non-zero byte) becomes 0, off becomes 1.
inline void Toggle(std::uint8_t& flag) {
  flag = flag ? 0 : 1;
}

}  // namespace settings
