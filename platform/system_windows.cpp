// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's calls to Windows. Strings are widened to UTF-16 here, at the edge.
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <libintl.h>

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
  if (out && std::freopen("CONOUT$", "w", stdout)) setvbuf(stdout, nullptr, _IOLBF, 4096);
  if (err && std::freopen("CONOUT$", "w", stderr)) setvbuf(stderr, nullptr, _IONBF, 0);
}

// The process heap gives whole free blocks back by itself.
void ReleaseFreedMemory() {}

}  // namespace platform::sys
