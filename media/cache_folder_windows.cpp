// SPDX-License-Identifier: GPL-3.0-or-later
// The player's cache folder on Windows: Calvorin\cache in the local (not roaming) application
// data, which is the machine's own and never copied to another.
#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "media/picture_cache.h"

namespace media {

bool DrawsPicturesAtScale() {
  return true;
}

namespace {

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string text(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();
  return text;
}

}  // namespace

std::string CacheFolder() {
  std::string local;
  PWSTR path = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path) == S_OK) local = Utf8(path);
  CoTaskMemFree(path);
  if (local.empty()) {
    const wchar_t* env = _wgetenv(L"LOCALAPPDATA");
    if (env) local = Utf8(env);
  }
  return local.empty() ? std::string() : local + "\\Calvorin\\cache\\";
}

}  // namespace media
