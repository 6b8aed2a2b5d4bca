// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a program and opening a document on Windows: the shell opens a document with
// whatever the player chose for it, the default browser for a page.
#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <shellapi.h>

#include "platform/browser.h"

namespace platform {

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

// One argument as CommandLineToArgvW reads it back.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') ++i, ++backslashes;
    if (i == arg.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    line += arg[i];
  }
  line += L'"';
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::wstring line;
  for (const std::string& a : argv) AppendQuoted(line, Wide(a));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // No handle of ours goes along, and no console: a Ctrl+C meant for the game spares it.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool OpenDocument(const std::function<std::string()>& document, const Spawner&) {
  std::string target = document();
  // A file's path in Windows' own form; a web address as it is.
  if (target.find("://") == std::string::npos)
    for (char& c : target)
      if (c == '/') c = '\\';
  // The shell may hand the document to a handler through COM.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
  // Greater than 32 on success, as the shell has always said it.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool OpenDocument(const std::string& document, const Spawner& spawn) {
  return OpenDocument([&] { return document; }, spawn);
}

}  // namespace platform
