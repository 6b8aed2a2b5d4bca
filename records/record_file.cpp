// SPDX-License-Identifier: GPL-3.0-or-later
// Record files: bounded reads and atomic replacement.
#include "records/record_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "records/file_system.h"
#include "records/words.h"

namespace records {

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = sys::Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name no other writer uses: our process id and a counter, created with O_EXCL.
int CreateTemporary(const std::string& path, std::string& tempPath) {
  // The game's writer thread and the main thread both write files.
  static std::atomic<unsigned> counter{0};
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "." + name + "." + std::to_string(sys::ProcessId()) + "." +
               std::to_string(counter++) + ".tmp";
    const int fd = sys::CreateNew(tempPath);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FileHead ReadFileHead(const std::string& path, std::size_t maxBytes) {
  FileHead head;
  // A FIFO in the file's place reads as empty instead of waiting for a writer.
  const int fd = sys::OpenForReading(path);
  if (fd < 0) {
    head.status = (errno == ENOENT || errno == ENOTDIR) ? FileHead::Status::Missing
                                                        : FileHead::Status::Unreadable;
    return head;
  }
  head.status = FileHead::Status::Ok;
  head.bytes.resize(maxBytes);
  std::size_t got = 0;
  while (got < maxBytes) {
    const long n = sys::Read(fd, head.bytes.data() + got, maxBytes - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      head.status = FileHead::Status::Unreadable;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.bytes.resize(got);
  sys::Close(fd);
  return head;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
  const auto fail = [&](int code) {
    // TRANSLATORS: a line on the terminal; the first %s is a file, the second the system's
    // reason.
    if (error) *error = Say(N_("could not save %s: %s"), {path, std::strerror(code)});
    return false;
  };
  std::string tempPath;
  const int fd = CreateTemporary(path, tempPath);
  if (fd < 0) return fail(errno);
  // The data reaches the disk before the rename does, so a crash cannot leave the new name on
  // an empty file.
  bool ok = WriteAll(fd, bytes) && sys::Sync(fd);
  int code = errno;
  if (sys::Close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && sys::Rename(tempPath, path) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    sys::Remove(tempPath);
    return fail(code);
  }
  // Make the rename itself durable; the new file is complete whether or not this succeeds.
  sys::SyncFolder(FolderOf(path));
  return true;
}

void RemoveLeftoversOfGoneWriters(const std::string& dir) {
  for (const std::string& entry : sys::Entries(dir)) {
    // "." NAME "." PID "." N ".tmp", NAME one of our records'.
    const std::string_view name = entry;
    if (name.size() < 8 || name.front() != '.' || name.substr(name.size() - 4) != ".tmp") continue;
    const std::string_view stem = name.substr(1, name.size() - 5);
    const auto count_dot = stem.rfind('.');
    if (count_dot == std::string_view::npos || count_dot == 0) continue;
    const auto pid_dot = stem.rfind('.', count_dot - 1);
    if (pid_dot == std::string_view::npos) continue;
    const std::string_view file = stem.substr(0, pid_dot);
    const std::string_view pid = stem.substr(pid_dot + 1, count_dot - pid_dot - 1);
    const std::string_view count = stem.substr(count_dot + 1);
    const auto digits = [](std::string_view text) {
      return !text.empty() && text.size() <= 10 &&
             text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const bool ours = file == "caltop.txt" || file.substr(0, 9) == "calvorin.";
    if (!ours || !digits(pid) || !digits(count)) continue;
    if (!sys::ProcessRuns(std::stoul(std::string(pid)))) sys::Remove(dir + entry);
  }
}

bool SetAsideDamaged(const std::string& path, std::string* notice, std::string* error) {
  // Never over an older one: each damaged file is its own.
  std::string aside = path + ".bad";
  for (int n = 1; !sys::NotThere(aside); ++n) {
    if (n > 999) {
      errno = EEXIST;
      break;
    }
    aside = path + ".bad." + std::to_string(n);
  }
  if (sys::NotThere(aside) && sys::Rename(path, aside) == 0) {
    sys::SyncFolder(FolderOf(path));
    // TRANSLATORS: a line on the terminal: a record file (the high scores, the options) did
    // not load and was moved aside before the game saved over it; the second %s is where.
    if (notice) *notice = Say(N_("%s did not load and is kept as %s"), {path, aside});
    return true;
  }
  // TRANSLATORS: a line on the terminal: the file, the system's reason.
  if (error)
    *error = Say(N_("%s did not load and could not be moved aside, so it is not replaced: %s"),
                 {path, std::strerror(errno)});
  return false;
}

FolderLock::FolderLock(const std::string& folder, const LockWait& wait) {
  const auto fail = [&](const std::string& reason) {
    // TRANSLATORS: a line on the terminal; the first %s is a folder, the second the reason.
    problem_ = Say(N_("could not lock %s: %s"), {folder, reason});
  };
  // A folder that cannot be opened cannot be saved into either: the save says why.
  fd_ = sys::OpenLockOfFolder(folder);
  if (fd_ < 0) return;
  // Never blocks: a copy stopped (Ctrl+Z) while it holds the lock would freeze this one.
  for (int waited = 0;;) {
    if (sys::TryLock(fd_) == 0) {
      held_ = true;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      fail(std::strerror(errno));
      return;
    }
    if (waited >= wait.ms) {
      busy_ = true;
      // TRANSLATORS: why the records could not be locked; %s is a number of milliseconds.
      fail(Say(N_("another copy of the game has held it for %s ms"), {std::to_string(wait.ms)}));
      return;
    }
    const int step = std::min(wait.step_ms, wait.ms - waited);
    if (wait.pause)
      wait.pause(step);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(step));
    waited += step;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) sys::Close(fd_);  // closing the descriptor releases the lock
}

}  // namespace records
