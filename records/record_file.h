// Reading the head of a record file and replacing a record file whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace records {

struct FileHead {
  enum class Status { Ok, Missing, Unreadable };
  Status status = Status::Missing;
  std::vector<std::uint8_t> bytes;  // what was read, at most the limit asked for
};

// Reads at most maxBytes from the start of path. Missing means the file does not exist;
// Unreadable means it exists but opening or reading failed (bytes then holds what was read
// before the failure). Never blocks on a FIFO and never reads more than maxBytes.
FileHead ReadFileHead(const std::string& path, std::size_t maxBytes);

// Writes bytes to a new file in the same folder, flushes it to disk and renames it over path,
// so a failed or interrupted save leaves either the old file or the new one, never a part.
// Returns false on any failure, having removed the temporary file.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace records
