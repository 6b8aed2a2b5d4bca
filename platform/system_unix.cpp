// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's calls that Linux and the browser (emscripten's POSIX-like C library)
// make alike; the rest is in system_posix.cpp and system_web.cpp.
#include <libintl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system.h"

namespace platform::sys {

bool SetEnvironment(const char* name, const char* value) {
  return setenv(name, value, 1) == 0;
}

void UnsetEnvironment(const char* name) {
  unsetenv(name);
}

void TakeLanguagesFromSystem() {}

void BindCatalogFolder(const char* domain, const std::string& folder) {
  bindtextdomain(domain, folder.c_str());
}

void PrintToStartingConsole() {}

// UTF-8 as it is: a terminal shows it, and emscripten gives both streams to the page's
// console.
bool PrintOut(const std::string& utf8) {
  return std::fputs(utf8.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

bool PrintError(const std::string& utf8) {
  return std::fputs(utf8.c_str(), stderr) >= 0 && std::fflush(stderr) == 0;
}

}  // namespace platform::sys
