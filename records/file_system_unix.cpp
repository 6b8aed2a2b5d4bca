// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls that Linux and the browser (emscripten's POSIX-like C library) make
// alike; where they differ (the homes, syncing, locks, processes) each has its own file,
// file_system_posix.cpp and file_system_web.cpp.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "records/file_system.h"

namespace records::sys {

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

const char* const kOwnFolder = "calvorin/";

int OpenForReading(const std::string& path) {
  // O_NONBLOCK: a FIFO in the file's place reads as empty instead of waiting for a writer.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

int CreateNew(const std::string& path) {
  // Mode 0666 lets the umask decide, as for any file the program creates.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenOrCreate(const std::string& path) {
  // Close-on-exec: a browser started from the game must not hold a lock after it ends.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
}

int OpenLockOfFolder(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

long Read(int fd, void* data, std::size_t size) {
  return ::read(fd, data, size);
}

long Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int Close(int fd) {
  return ::close(fd);  // on Linux, closing the descriptor releases its flock
}

int Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0700);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NotThere(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) names.emplace_back(entry->d_name);
  ::closedir(folder);
  return names;
}

unsigned long ProcessId() {
  return static_cast<unsigned long>(::getpid());
}

}  // namespace records::sys
