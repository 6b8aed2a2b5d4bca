// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls to a POSIX system (Linux); those it makes as the browser does are in
// file_system_unix.cpp.
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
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

PlayerFolders PlayerFoldersOfThisUser() {
  PlayerFolders homes{Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME")};
  if (!IsAbsolute(homes.home)) {
    const passwd* pw = getpwuid(getuid());
    homes.home = pw && pw->pw_dir ? pw->pw_dir : "";
  }
  return homes;
}

const char* FolderLockName() {
  return "";  // flock takes the folder itself
}

bool Sync(int fd) {
  return ::fsync(fd) == 0;
}

int TryLock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB);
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

bool CanCreateFilesIn(const std::string& dir) {
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

const bool kWriterThreads = true;

bool ProcessRuns(unsigned long id) {
  // EPERM: it runs, under another user.
  return id > 0 && id <= 0x7FFFFFFF && (::kill(pid_t(id), 0) == 0 || errno != ESRCH);
}

void NameThisThread(const char* name) {
  pthread_setname_np(pthread_self(), name);  // told apart in top and /proc
}

}  // namespace records::sys
