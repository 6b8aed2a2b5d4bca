// SPDX-License-Identifier: GPL-3.0-or-later
// calvorin.com, the game's twin for a command prompt: a console program, which cmd waits for,
// that starts calvorin.exe beside it with the same command line and the same standard streams,
// waits for it and ends with its exit status. Typed as "calvorin --help", cmd takes the .com
// before the .exe, so the text comes before the next prompt and %ERRORLEVEL% is the game's.
// calvorin.exe stays a window program: started from the Start menu, no console flashes up.
#include <windows.h>

#include <string>

namespace {

// Ctrl+C and Ctrl+Break reach the game too, attached to the same console, and it ends as it
// ends for them on its own; the twin stays to pass on its status.
BOOL WINAPI WaitForTheGame(DWORD) {
  return TRUE;
}

}  // namespace

int wmain() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), DWORD(exe.size()));
    if (n == 0) return 1;
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  const std::size_t dot = exe.find_last_of(L'.');
  if (dot == std::wstring::npos) return 1;
  exe.replace(dot, std::wstring::npos, L".exe");

  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION game{};
  // The command line as it came, the program's name first, as the game reads it.
  std::wstring command = GetCommandLineW();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &start, &game)) {
    const std::string line = "calvorin: cannot start calvorin.exe beside calvorin.com\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
    return 1;
  }
  CloseHandle(game.hThread);
  SetConsoleCtrlHandler(&WaitForTheGame, TRUE);
  WaitForSingleObject(game.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(game.hProcess, &status);
  CloseHandle(game.hProcess);
  return int(status);
}
