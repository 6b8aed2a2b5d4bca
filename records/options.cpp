// SPDX-License-Identifier: GPL-3.0-or-later
// The option flags and their file.
#include "records/options.h"

#include <array>

#include "records/record_file.h"

namespace records {

// Turns the option flags into three bytes and back by position alone, so the order written by a
// save must stay the order of the indexes read here. A two-byte file 1, 0 gives SoundOn 1,
// ShowNext 0 and Animate its default 0.
OptionFlags ParseOptions(std::span<const std::uint8_t> bytes) {
  OptionFlags flags;
  if (bytes.size() > 0) flags.SoundOn = bytes[0];
  if (bytes.size() > 1) flags.ShowNext = bytes[1];
  if (bytes.size() > 2) flags.Animate = bytes[2];
  return flags;
}

OptionFlags LoadOptions(const std::string& dir) {
  const FileHead head = ReadFileHead(dir + kOptionsFile, 3);
  if (head.status == FileHead::Status::Missing) return OptionFlags{1, 1, 1};
  return ParseOptions(head.bytes);
}

bool SaveOptions(const OptionFlags& options, const std::string& dir, std::string* error,
                 std::string* notice) {
  // The program writes three bytes and nothing else: any other file is kept for a person to
  // look at before it is replaced.
  const FileHead old = ReadFileHead(dir + kOptionsFile, 4);
  if (old.status != FileHead::Status::Missing &&
      (old.status == FileHead::Status::Unreadable || old.bytes.size() != 3) &&
      !SetAsideDamaged(dir + kOptionsFile, notice, error))
    return false;
  const std::array<std::uint8_t, 3> bytes{options.SoundOn, options.ShowNext, options.Animate};
  return WriteFileAtomically(dir + kOptionsFile, bytes, error);
}

}  // namespace records
