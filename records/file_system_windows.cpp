// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls to Windows. Paths are widened to UTF-16 here and only here; descriptors
// are the C library's, opened in binary mode over handles of our own.
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "records/file_system.h"

namespace records::sys {

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
  utf8.resize(std::size_t(n - 1));
  return utf8;
}

// A folder as the rest of the records writes paths: '/' between names.
std::string Forward(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// errno for the last Windows error, so that the callers' reasons read as on Linux.
int SetErrno(DWORD error = GetLastError()) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      errno = ENOENT;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_VIOLATION:
      errno = EWOULDBLOCK;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      errno = EACCES;
      break;
    case ERROR_WRITE_PROTECT:
      errno = EROFS;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    default:
      errno = EIO;
  }
  return -1;
}

// Why path did not open: as on Linux, a file where a folder of the path should be is
// "not a directory" (Windows says only that the path was not found).
int OpenFailed(const std::string& path) {
  const DWORD error = GetLastError();
  const auto slash = path.find_last_of("/\\");
  if (error == ERROR_PATH_NOT_FOUND && slash != std::string::npos) {
    const DWORD parent = GetFileAttributesW(Wide(path.substr(0, slash)).c_str());
    if (parent != INVALID_FILE_ATTRIBUTES && !(parent & FILE_ATTRIBUTE_DIRECTORY)) {
      errno = ENOTDIR;
      return -1;
    }
  }
  return SetErrno(error);
}

// A handle of path as a C library descriptor; -1 with errno set when the handle is not valid.
int Descriptor(HANDLE handle, int flags, const std::string& path) {
  if (handle == INVALID_HANDLE_VALUE) return OpenFailed(path);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

HANDLE Handle(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Other copies may read, replace and remove the file while we hold it open, as on Linux.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Create(const std::string& path, DWORD access, DWORD disposition, DWORD flags = 0) {
  // Not inherited: a browser started from the game must not hold a lock after it ends.
  SECURITY_ATTRIBUTES noInherit{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  return CreateFileW(Wide(path).c_str(), access, kShareAll, &noInherit, disposition,
                     FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// A lock file made visible (by an older copy) is hidden as it is opened; one made now is
// hidden already (FILE_ATTRIBUTE_HIDDEN applies to a file being created only).
void Hide(HANDLE h) {
  FILE_BASIC_INFO basic{};
  if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) &&
      !(basic.FileAttributes & FILE_ATTRIBUTE_HIDDEN)) {
    basic.FileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
  }
}

// The known folder's path, '/' between names; empty when the system has none to give.
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR wide = nullptr;
  std::string path;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK)
    path = Forward(Narrow(wide));
  CoTaskMemFree(wide);
  return path;
}

std::string Env(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? Forward(Narrow(value)) : "";
}

}  // namespace

bool IsAbsolute(const std::string& path) {
  const auto slash = [](char c) { return c == '/' || c == '\\'; };
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      slash(path[2]))
    return true;
  return path.size() >= 2 && slash(path[0]) && slash(path[1]);  // a share: //server/name
}

const char* const kOwnFolder = "Calvorin/";

PlayerFolders PlayerFoldersOfThisUser() {
  // Both files go to the roaming application data, which follows the player between the
  // machines of a domain; the variable only where the known-folder call gives nothing.
  std::string appData = KnownFolder(FOLDERID_RoamingAppData);
  if (!IsAbsolute(appData)) appData = Env(L"APPDATA");
  std::string profile = KnownFolder(FOLDERID_Profile);
  if (!IsAbsolute(profile)) profile = Env(L"USERPROFILE");
  return {profile, appData, appData};
}

int OpenForReading(const std::string& path) {
  return Descriptor(Create(path, GENERIC_READ, OPEN_EXISTING), _O_RDONLY, path);
}

int CreateNew(const std::string& path) {
  return Descriptor(Create(path, GENERIC_WRITE, CREATE_NEW), _O_WRONLY, path);
}

int OpenOrCreate(const std::string& path) {
  // A reparse point (a link) is opened as itself, not followed, and then refused.
  // Hidden from the player, as the folder's lock is: the file only ever holds a lock.
  const HANDLE h = Create(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_ATTRIBUTE_HIDDEN);
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      CloseHandle(h);
      errno = ELOOP;
      return -1;
    }
    Hide(h);
  }
  return Descriptor(h, _O_RDWR, path);
}

const char* FolderLockName() {
  return "calvorin.lock";
}

int OpenLockOfFolder(const std::string& folder) {
  // Windows locks byte ranges of files, not folders: the lock is a file of its own in the
  // folder, kept hidden from the player.
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += FolderLockName();
  const HANDLE h = Create(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN);
  if (h != INVALID_HANDLE_VALUE) Hide(h);
  return Descriptor(h, _O_RDWR, path);
}

long Read(int fd, void* data, std::size_t size) {
  DWORD got = 0;
  if (!ReadFile(Handle(fd), data, DWORD(std::min<std::size_t>(size, 1u << 30)), &got, nullptr))
    return SetErrno();
  return long(got);
}

long Write(int fd, const void* data, std::size_t size) {
  DWORD done = 0;
  if (!WriteFile(Handle(fd), data, DWORD(std::min<std::size_t>(size, 1u << 30)), &done, nullptr))
    return SetErrno();
  return long(done);
}

bool Sync(int fd) {
  return FlushFileBuffers(Handle(fd)) || SetErrno() == 0;
}

int Close(int fd) {
  // Windows lets go of a closed handle's locks "in time"; another copy waits for it now.
  UnlockFile(Handle(fd), 0, 0, 1, 0);
  return _close(fd);
}

int TryLock(int fd) {
  OVERLAPPED at{};
  if (LockFileEx(Handle(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    return 0;
  return SetErrno();
}

int Rename(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from), target = Wide(to);
  // A file another process has open cannot be replaced on Windows: another copy reading the
  // table, or a virus scanner looking at the new file, holds it for a few milliseconds. The
  // rename is tried again for a short while, well within the time a save may take.
  for (int attempt = 0;; ++attempt) {
    // Write-through: the call returns once the new name is on the disk.
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return 0;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 20)
      return SetErrno(error);
    Sleep(5);
  }
}

void SyncFolder(const std::string&) {}  // the rename was written through

int Remove(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) ? 0 : SetErrno();
}

int MakeFolder(const std::string& path) {
  if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return 0;
  const DWORD error = GetLastError();
  // A drive ("C:") is no folder to make, but is there.
  if (error == ERROR_ALREADY_EXISTS || IsFolder(path)) {
    errno = EEXIST;
    return -1;
  }
  return SetErrno(error);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NotThere(const std::string& path) {
  if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool CanCreateFilesIn(const std::string& dir) {
  // The folder's access lists decide, which no attribute tells: a file is tried, and goes
  // when closed.
  std::string path = dir;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += ".calvorin-probe-" + std::to_string(GetCurrentProcessId());
  const HANDLE h =
      Create(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::string pattern = dir;
  if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\') pattern += '/';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(Wide(pattern + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(Narrow(found.cFileName));
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

const bool kWriterThreads = true;

unsigned long ProcessId() {
  return GetCurrentProcessId();
}

bool ProcessRuns(unsigned long id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
  // Not there, or gone: an id no process has. Any other refusal: it runs, out of our reach.
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return runs;
}

void NameThisThread(const char* name) {
  // SetThreadDescription came with Windows 10; looked up so that older systems start too.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto set = kernel ? reinterpret_cast<SetDescription>(reinterpret_cast<void (*)()>(
                                GetProcAddress(kernel, "SetThreadDescription")))
                          : nullptr;
  if (set) set(GetCurrentThread(), Wide(name).c_str());
}

}  // namespace records::sys
