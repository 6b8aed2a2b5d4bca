// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's calls to Windows. Strings are widened to UTF-16 here, at the edge.
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <libintl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/system.h"

namespace platform::sys {

namespace {

std::wstring Wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 1) return {};
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
  wide.resize(std::size_t(n - 1));
  return wide;
}

std::string Narrow(const wchar_t* wide, int length = -1) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string utf8(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), n, nullptr, nullptr);
  if (length < 0) utf8.pop_back();  // the terminating zero
  return utf8;
}

// A standard stream that goes nowhere: none given by whoever started us.
bool Unconnected(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN;
}

// Set once we print to the console of the program that started us: a window program is not
// waited for by an interactive command prompt, which has shown its prompt already.
bool g_borrowed_console = false;

bool WriteAll(HANDLE h, const char* bytes, std::size_t size) {
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(h, bytes, DWORD(std::min<std::size_t>(size, 1u << 20)), &done, nullptr) ||
        done == 0)
      return false;
    bytes += done;
    size -= done;
  }
  return true;
}

bool Print(HANDLE h, const std::string& utf8) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  if (utf8.empty()) return true;
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) {
    // A file or a pipe: UTF-8, each line ended as Windows' text files are.
    std::string crlf;
    crlf.reserve(utf8.size() + utf8.size() / 32);
    for (const char c : utf8) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return WriteAll(h, crlf.data(), crlf.size());
  }
  std::wstring wide = Wide(utf8.c_str());
  CONSOLE_SCREEN_BUFFER_INFO at{};
  if (g_borrowed_console && GetConsoleScreenBufferInfo(h, &at) && at.dwCursorPosition.X != 0)
    wide.insert(0, L"\r\n");  // not after the prompt, on a line of its own
  for (std::size_t done = 0; done < wide.size();) {
    DWORD n = 0;
    if (!WriteConsoleW(h, wide.data() + done,
                       DWORD(std::min<std::size_t>(wide.size() - done, 8192)), &n, nullptr) ||
        n == 0)
      return false;
    done += n;
  }
  return true;
}

}  // namespace

std::string ProgramPath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      std::string utf8 = Narrow(path.data(), int(n));
      for (char& c : utf8)
        if (c == '\\') c = '/';
      return utf8;
    }
    path.resize(path.size() * 2);
  }
}

bool SetEnvironment(const char* name, const char* value) {
  return _wputenv_s(Wide(name).c_str(), Wide(value).c_str()) == 0;
}

void UnsetEnvironment(const char* name) {
  _wputenv_s(Wide(name).c_str(), L"");  // an empty value removes the variable
}

void TakeLanguagesFromSystem() {
  if (const char* set = std::getenv("LANGUAGE"); set && *set) return;
  ULONG count = 0, size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return;
  std::vector<wchar_t> names(size);
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return;
  // "de-DE\0pt-BR\0\0" becomes "de_DE:pt_BR", gettext's form of a list.
  std::string list;
  for (const wchar_t* name = names.data(); *name; name += wcslen(name) + 1) {
    std::string one = Narrow(name);
    for (char& c : one)
      if (c == '-') c = '_';
    if (!list.empty()) list += ':';
    list += one;
  }
  if (!list.empty()) SetEnvironment("LANGUAGE", list.c_str());
}

void BindCatalogFolder(const char* domain, const std::string& folder) {
  wbindtextdomain(domain, Wide(folder.c_str()).c_str());
}

void PrintToStartingConsole() {
  const bool out = Unconnected(STD_OUTPUT_HANDLE), err = Unconnected(STD_ERROR_HANDLE);
  // Output sent to a file or a pipe stays there; a program started from the Start menu has
  // no console to attach to and prints nowhere, as before.
  if (!(out || err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  g_borrowed_console = true;
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    if (out) SetStdHandle(STD_OUTPUT_HANDLE, console);
    if (err) SetStdHandle(STD_ERROR_HANDLE, console);
  }
  // The C library's streams too, for the odd message printed through them.
  if (out && std::freopen("CONOUT$", "w", stdout)) setvbuf(stdout, nullptr, _IOLBF, 4096);
  if (err && std::freopen("CONOUT$", "w", stderr)) setvbuf(stderr, nullptr, _IONBF, 0);
}

bool PrintOut(const std::string& utf8) {
  std::fflush(stdout);
  return Print(GetStdHandle(STD_OUTPUT_HANDLE), utf8);
}

bool PrintError(const std::string& utf8) {
  std::fflush(stderr);
  return Print(GetStdHandle(STD_ERROR_HANDLE), utf8);
}

const bool kThreads = true;

// The process heap gives whole free blocks back by itself.
void ReleaseFreedMemory() {}
void GiveLargeBlocksBack() {}

}  // namespace platform::sys
