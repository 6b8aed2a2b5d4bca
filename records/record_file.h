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
// Returns false on any failure, having removed the temporary file; error (when given) then
// says "could not save PATH: reason".
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

// An advisory lock (flock) on a folder, held while the object lives. Copies of the game that
// share a folder take it around a read, change and write of a file there. A folder that
// cannot be opened or locked goes unlocked: the write that follows is atomic all the same.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace records
