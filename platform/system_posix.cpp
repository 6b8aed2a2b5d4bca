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
  // readlink adds no terminating zero, so the string is built from the count it returns.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, std::size_t(n));
}

const bool kThreads = true;

void ReleaseFreedMemory() {
  malloc_trim(0);  // glibc: every arena, not only the main one
}

void GiveLargeBlocksBack() {
  // Setting it fixes it: glibc no longer moves it up (nor the trim threshold with it). A tile
  // at 3.6 is below it; a canvas, a band or a picture of a screen above.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

}  // namespace platform::sys
