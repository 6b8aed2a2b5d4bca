// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's calls to a POSIX system (Linux); those it makes as the browser does are
// in system_unix.cpp.
#include <malloc.h>
#include <unistd.h>

#include <climits>

#include "platform/system.h"

namespace platform::sys {

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, std::size_t(n));
}

const bool kThreads = true;

void ReleaseFreedMemory() {
  malloc_trim(0);  // glibc: every arena, not only the main one
}

}  // namespace platform::sys
