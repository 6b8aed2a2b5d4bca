// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls in the browser: emscripten's file system, whose player's home
// (/home/web_user) the page keeps in IndexedDB (web/index.html mounts and loads it before the
// program starts). A rename is made durable by writing the folder back to IndexedDB, which the
// game waits for: a record counts as written once it is in the browser's storage. The lock of
// the records is the page's Web Lock, taken before the program starts: a second tab of the
// game has none; it reads the records and keeps nothing, as a second copy does on the desktop.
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

PlayerFolders PlayerFoldersOfThisUser() {
  // The page's environment is emscripten's: HOME is the folder kept in IndexedDB.
  return {Env("HOME"), "", ""};
}

const char* FolderLockName() {
  return "";  // the page's lock stands for the folder's
}

bool Sync(int) {
  return true;  // the folder's write-back after the rename makes it durable
}

int TryLock(int) {
  // One program a page: the lock stands for the page's, which another tab may hold.
  if (calvorin_storage_owned()) return 0;
  errno = EWOULDBLOCK;
  return -1;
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

bool CanCreateFilesIn(const std::string& dir) {
  // Only the home is kept; the program's own folder (its catalogs) would be lost.
  const std::string home = Env("HOME") + "/";
  return (dir + "/").rfind(home, 0) == 0 && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

const bool kWriterThreads = false;

bool ProcessRuns(unsigned long) {
  // Every page is process 42 to emscripten, so the id tells nothing; but a page writes on its
  // one thread, each file at once, and only the tab that holds the records writes them back:
  // a temporary file in the kept folder is one a page that has ended left there.
  return false;
}

void NameThisThread(const char*) {}  // never called: no threads here

}  // namespace records::sys
