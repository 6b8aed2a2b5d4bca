// SPDX-License-Identifier: GPL-3.0-or-later
// The three options and their file "calvorin.ini": three bytes, SoundOn, ShowNext, Animate.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace records {

// One byte each; any byte other than 0 counts as on. Off until the file is read.
struct OptionFlags {
  std::uint8_t SoundOn = 0;
  std::uint8_t ShowNext = 0;
  std::uint8_t Animate = 0;

  bool operator==(const OptionFlags&) const = default;
};

inline constexpr const char* kOptionsFile = "calvorin.ini";

// Switches a flag: on (any non-zero byte) becomes 0, off becomes 1. Inverting only the lowest
// bit would leave a stored 2 switched on, so a toggle always writes a clean 0 or 1.
inline void Toggle(std::uint8_t& flag) {
  flag = flag ? 0 : 1;
}

// The flags held by the bytes of an options file: the first three bytes in the order SoundOn,
// ShowNext, Animate, as stored; a flag whose byte is missing is off; later bytes are ignored.
OptionFlags ParseOptions(std::span<const std::uint8_t> bytes);

// The flags stored in dir + "calvorin.ini" (dir ends with '/'). No file: all three on, and no
// file is created. A file that exists gives the flags of the bytes read from it (ParseOptions),
// so a short, empty or unreadable file leaves the unread flags off. Never reports an error.
OptionFlags LoadOptions(const std::string& dir);

// Writes the three bytes of options to dir + "calvorin.ini", replacing the old file only once
// the new one is complete. Returns false when that failed, and error (when given) says why;
// the flags stay in force for this run. A file that is there but is not three bytes it could
// read is first moved aside (SetAsideDamaged; notice then says where), and is never replaced
// when it cannot be.
bool SaveOptions(const OptionFlags& options, const std::string& dir, std::string* error = nullptr,
                 std::string* notice = nullptr);

}  // namespace records
