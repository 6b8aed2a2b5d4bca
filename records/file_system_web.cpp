// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls in the browser: emscripten's file system, whose player's home
// (/home/web_user) the page keeps in IndexedDB (web/index.html mounts and loads it before the
// program starts). A rename is made durable by writing the folder back to IndexedDB, which the
// game waits for: a record counts as written once it is in the browser's storage. The lock of
// the records is the page's Web Lock, taken before the program starts: a second tab of the
// game has none; it reads the records and keeps nothing, as a second copy does on the desktop.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "records/file_system.h"

// The page's side (storage_web.js): whether this page holds the records' Web Lock, and the
// write-back of the kept folders to IndexedDB, waited for.
extern "C" {
int calvorin_storage_owned();
int calvorin_storage_write_back();
}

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
  // The page's environment is emscripten's: HOME is the folder kept in IndexedDB.
  return {Env("HOME"), "", ""};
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
  return "";  // the page's lock stands for the folder's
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

bool Sync(int) {
  return true;  // the folder's write-back after the rename makes it durable
}

int Close(int fd) {
  return ::close(fd);
}

int TryLock(int) {
  // One program a page: the lock stands for the page's, which another tab may hold.
  if (calvorin_storage_owned()) return 0;
  errno = EWOULDBLOCK;
  return -1;
}

int Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

void SyncFolder(const std::string&) {
  if (calvorin_storage_owned()) calvorin_storage_write_back();
}

int Remove(const std::string& path) {
  // Made durable at once, as a rename is: a game removed at its end must not come back from
  // IndexedDB at the next start.
  const int removed = ::unlink(path.c_str());
  if (removed == 0 && calvorin_storage_owned()) calvorin_storage_write_back();
  return removed;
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
  // Only the home is kept; the program's own folder (its catalogs) would be lost.
  const std::string home = Env("HOME") + "/";
  return (dir + "/").rfind(home, 0) == 0 && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return names;
  while (const dirent* entry = ::readdir(folder)) names.emplace_back(entry->d_name);
  ::closedir(folder);
  return names;
}

const bool kWriterThreads = false;

unsigned long ProcessId() {
  return static_cast<unsigned long>(::getpid());
}

bool ProcessRuns(unsigned long) {
  // Every page is process 42 to emscripten, so the id tells nothing; but a page writes on its
  // one thread, each file at once, and only the tab that holds the records writes them back:
  // a temporary file in the kept folder is one a page that has ended left there.
  return false;
}

void NameThisThread(const char*) {}  // never called: no threads here

}  // namespace records::sys
