// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the head of a record file and replacing a record file whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Moves a record file that did not load out of the way of the save that would replace it, so
// that a person may mend it: to PATH.bad, or PATH.bad.N with the first N not taken. True
// when it was moved; notice then says where in one line. False, moving nothing, when it could
// not be: error says why, and the caller must not replace the file.
bool SetAsideDamaged(const std::string& path, std::string* notice, std::string* error);

// Removes from dir (ending with '/') the temporary files our atomic writes leave when cut
// short (".calvorin.game.PID.N.tmp", ".calvorin.prefs.PID.N.tmp", ".caltop.txt.PID.N.tmp" and
// the like) whose writer, the process PID, no longer runs. Another copy's writes in flight
// are left alone.
void RemoveLeftoversOfGoneWriters(const std::string& dir);

// How long a save waits at most for another copy to let go of the folder's lock: short
// enough that the window answers again at once and that a save at the end of a session fits
// well within the second the program has to end, long enough for any save another copy
// makes (a few milliseconds).
inline constexpr int kLockWaitMs = 250;

// How a lock waits: up to `ms`, in steps of `step_ms` spent in `pause` (by default a sleep;
// tests count the steps instead of spending them).
struct LockWait {
  int ms = kLockWaitMs;
  int step_ms = 5;
  std::function<void(int ms)> pause;
};

// An advisory lock (flock) on a folder, held while the object lives. Copies of the game that
// share a folder take it around a read, change and write of a file there. A lock that is
// not had within the wait, or that the file system refuses (an NFS home, say), is not held:
// Problem() then says why, and the write that follows is atomic all the same.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder, const LockWait& wait = {});
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return held_; }
  // Not held because another copy held it for the whole wait.
  bool Busy() const { return busy_; }
  // Why a lock on a folder that opened is not held, as "could not lock FOLDER: reason";
  // empty when it is held or the folder did not open.
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool held_ = false, busy_ = false;
  std::string problem_;
};

}  // namespace records
