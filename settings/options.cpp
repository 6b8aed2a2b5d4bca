// The option flags and their file.
#include "settings/options.h"

#include <array>

#include "settings/record_file.h"

namespace settings {

// Holds the option bytes in one global that LoadOptions replaces whole and SaveOptions writes back
// in the order ParseOptions reads.
OptionFlags options;

OptionFlags ParseOptions(std::span<const std::uint8_t> bytes) {
  OptionFlags flags;
  // A short file leaves the flags it doesn't reach at 0: bytes {1, 1} give Animate 0.
  if (bytes.size() > 0) flags.SoundOn = bytes[0];
  if (bytes.size() > 1) flags.ShowNext = bytes[1];
  if (bytes.size() > 2) flags.Animate = bytes[2];
  return flags;
}

void LoadOptions(const std::string& dir) {
  const FileHead head = ReadFileHead(dir + kOptionsFile, 3);
  // Only this status turns everything on; any other goes through ParseOptions, where absent bytes
  // mean off.
  if (head.status == FileHead::Status::Missing) {
    options = OptionFlags{1, 1, 1};
    return;
  }
  options = ParseOptions(head.bytes);
}

bool SaveOptions(const std::string& dir) {
  const std::array<std::uint8_t, 3> bytes{options.SoundOn, options.ShowNext, options.Animate};
  return WriteFileAtomically(dir + kOptionsFile, bytes);
}

}  // namespace settings
