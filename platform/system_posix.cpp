// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's calls to a POSIX system (Linux).
#include <libintl.h>
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/system.h"

namespace platform::sys {

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, std::size_t(n));
}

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

bool PrintOut(const std::string& utf8) {
  return std::fputs(utf8.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

bool PrintError(const std::string& utf8) {
  return std::fputs(utf8.c_str(), stderr) >= 0 && std::fflush(stderr) == 0;
}

const bool kThreads = true;

void ReleaseFreedMemory() {
  malloc_trim(0);  // glibc: every arena, not only the main one
}

}  // namespace platform::sys
