// Record files: bounded reads and atomic replacement.
#include "records/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "records/words.h"

namespace records {

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
  static unsigned counter = 0;
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "." + name + "." + std::to_string(::getpid()) + "." +
               std::to_string(counter++) + ".tmp";
    // Mode 0666 lets the umask decide, as for any file the program creates.
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FileHead ReadFileHead(const std::string& path, std::size_t maxBytes) {
  FileHead head;
  // O_NONBLOCK: a FIFO in the file's place reads as empty instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    head.status = (errno == ENOENT || errno == ENOTDIR) ? FileHead::Status::Missing
                                                        : FileHead::Status::Unreadable;
    return head;
  }
  head.status = FileHead::Status::Ok;
  head.bytes.resize(maxBytes);
  std::size_t got = 0;
  while (got < maxBytes) {
    const ssize_t n = ::read(fd, head.bytes.data() + got, maxBytes - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      head.status = FileHead::Status::Unreadable;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.bytes.resize(got);
  ::close(fd);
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
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int code = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    return fail(code);
  }
  // Make the rename itself durable; the new file is complete whether or not this succeeds.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

FolderLock::FolderLock(const std::string& folder, const LockWait& wait) {
  const auto fail = [&](const std::string& reason) {
    // TRANSLATORS: a line on the terminal; the first %s is a folder, the second the reason.
    problem_ = Say(N_("could not lock %s: %s"), {folder, reason});
  };
  // A folder that cannot be opened cannot be saved into either: the save says why.
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // Never blocks: a copy stopped (Ctrl+Z) while it holds the lock would freeze this one.
  for (int waited = 0;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      fail(std::strerror(errno));
      return;
    }
    if (waited >= wait.ms) {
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
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

}  // namespace records
