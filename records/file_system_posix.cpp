// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls to a POSIX system (Linux).
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "records/file_system.h"

namespace records::sys {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

const char* const kOwnFolder = "calvorin/";

PlayerFolders PlayerFoldersOfThisUser() {
  PlayerFolders homes{Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME")};
  if (!IsAbsolute(homes.home)) {
    const passwd* pw = getpwuid(getuid());
    homes.home = pw && pw->pw_dir ? pw->pw_dir : "";
  }
  return homes;
}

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

const char* FolderLockName() {
  return "";  // flock takes the folder itself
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

bool Sync(int fd) {
  return ::fsync(fd) == 0;
}

int Close(int fd) {
  return ::close(fd);  // closing the descriptor releases its flock
}

int TryLock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB);
}

int Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

void SyncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

int Remove(const std::string& path) {
  return ::unlink(path.c_str());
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

bool CanCreateFilesIn(const std::string& dir) {
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) names.emplace_back(entry->d_name);
  ::closedir(folder);
  return names;
}

const bool kWriterThreads = true;

unsigned long ProcessId() {
  return static_cast<unsigned long>(::getpid());
}

bool ProcessRuns(unsigned long id) {
  // EPERM: it runs, under another user.
  return id > 0 && id <= 0x7FFFFFFF && (::kill(pid_t(id), 0) == 0 || errno != ESRCH);
}

void NameThisThread(const char* name) {
  pthread_setname_np(pthread_self(), name);  // told apart in top and /proc
}

}  // namespace records::sys
