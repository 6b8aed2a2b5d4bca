// SPDX-License-Identifier: GPL-3.0-or-later
// The few calls the records make to the operating system, one file per system beside this
// one (file_system_posix.cpp, file_system_windows.cpp, file_system_web.cpp), chosen by the
// build; the calls Linux and the browser make alike are in file_system_unix.cpp. Everything
// above them is the same on every system.
//
// Paths are UTF-8 with '/' between folders on both systems; the Windows side widens them to
// UTF-16 at its edge, so a folder name in any script works. Descriptors are the C library's
// small integers on both, every file is opened in binary mode (the bytes written are the
// bytes on disk), and a call that fails sets errno, as the POSIX calls do.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace records::sys {

// Our UTF-8 path as std::filesystem takes it (on Windows a narrow string would be read in the
// system's code page), and back, with '/' between folders.
inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return std::string(utf8.begin(), utf8.end());
}

// A path that starts at a root ("/x" here; "C:/x" or "//server/x" on Windows).
bool IsAbsolute(const std::string& path);
// The name of the program's own folder among the player's folders, ending with '/'.
extern const char* const kOwnFolder;

// The player's folders as the system tells them; see records::HomeFolders.
struct PlayerFolders {
  std::string home, configHome, dataHome;
};
PlayerFolders PlayerFoldersOfThisUser();

// Opens path for reading; never waits for a writer on a FIFO. -1 on failure (ENOENT when
// it does not exist).
int OpenForReading(const std::string& path);
// Creates path for writing; fails with EEXIST when it exists.
int CreateNew(const std::string& path);
// Opens path, a file that holds a lock, for reading and writing, creating it when missing
// (hidden, where the system hides files by an attribute); refuses a symbolic link.
int OpenOrCreate(const std::string& path);
// Opens what a lock on folder is taken on; -1 when the folder cannot be opened.
int OpenLockOfFolder(const std::string& folder);
// The file in a folder that its lock takes, where the system locks files and not folders
// (Windows); "" where the folder itself is locked.
const char* FolderLockName();
// Reads or writes at most size bytes; the count done, or -1.
long Read(int fd, void* data, std::size_t size);
long Write(int fd, const void* data, std::size_t size);
// Flushes what was written to fd to the disk itself.
bool Sync(int fd);
// Closes fd, letting go of any lock it holds at once.
int Close(int fd);

// Takes an exclusive lock on fd without waiting: 0 when held; -1 with errno EWOULDBLOCK when
// another holder has it, EINTR when interrupted, anything else when it cannot be locked.
int TryLock(int fd);

// Renames from to to, replacing any file there, as one step: a reader sees one or the other.
int Rename(const std::string& from, const std::string& to);
// Makes the last rename in folder durable where the system needs a call of its own for it.
void SyncFolder(const std::string& folder);
// Removes a file.
int Remove(const std::string& path);

// Makes one folder (readable by the player only where the system has such modes): 0 when
// made; -1 with EEXIST when something is there already.
int MakeFolder(const std::string& path);
// True when path is a folder; NotThere when it certainly does not exist.
bool IsFolder(const std::string& path);
bool NotThere(const std::string& path);
// True when this process can create files in dir.
bool CanCreateFilesIn(const std::string& dir);
// The names of the entries of dir (none when it cannot be read).
std::vector<std::string> Entries(const std::string& dir);

// Whether the records' writers have threads of their own. Not in the browser, whose page
// runs without shared memory: there each job is done at once on the game's thread.
extern const bool kWriterThreads;

// This process's id, which keeps temporary names of two copies apart.
unsigned long ProcessId();
// Whether a process with that id runs now (one that cannot be asked counts as running).
bool ProcessRuns(unsigned long id);
// Names the calling thread, for a process viewer.
void NameThisThread(const char* name);

}  // namespace records::sys
