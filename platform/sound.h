// Sound from memory: one WAV image plays at a time in the background, the newest start wins.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The flags of the classic play-from-memory call, with their classic values.
inline constexpr std::uint32_t SND_SYNC = 0x0000;
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_MEMORY = 0x0004;
inline constexpr std::uint32_t SND_LOOP = 0x0008;
inline constexpr std::uint32_t SND_NOSTOP = 0x0010;

}  // namespace platform
