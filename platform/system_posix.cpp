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

void ReleaseFreedMemory() {
  malloc_trim(0);  // glibc: every arena, not only the main one
}

void GiveLargeBlocksBack() {
  // Setting it fixes it: glibc no longer moves it up (nor the trim threshold with it). A tile
  // at 3.6 is below it; a canvas, a band or a picture of a screen above.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

bool PrintOut(const std::string& utf8) {
  return std::fputs(utf8.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

bool PrintError(const std::string& utf8) {
  return std::fputs(utf8.c_str(), stderr) >= 0 && std::fflush(stderr) == 0;
}

}  // namespace platform::sys
