// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's calls in the browser. The program's folder is /calvorin in emscripten's
// file system (its catalogs and help pages come with the site's calvorin.data); the page sets
// LANG from the browser's languages or the address's ?lang= before the program starts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/system.h"

// gettext reads a catalog through the C library's __map_file, which emscripten's C library
// leaves unfinished (it gives -1, read as the catalog's address): this one reads the file
// into memory, which stays as long as the program, as a mapped file would.
extern "C" const unsigned char* __map_file(const char* path, std::size_t* size) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  unsigned char* bytes = nullptr;
  if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
      (bytes = static_cast<unsigned char*>(std::malloc(std::size_t(st.st_size))))) {
    std::size_t got = 0;
    while (got < std::size_t(st.st_size)) {
      const ssize_t n = ::read(fd, bytes + got, std::size_t(st.st_size) - got);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    if (got == std::size_t(st.st_size)) {
      *size = got;
    } else {
      std::free(bytes);
      bytes = nullptr;
    }
  }
  ::close(fd);
  return bytes;
}

namespace platform::sys {

std::string ProgramPath() {
  return "/calvorin/calvorin";
}

// The browser's allocator keeps freed memory for the program itself: WebAssembly's memory
// only grows.
void ReleaseFreedMemory() {}
void GiveLargeBlocksBack() {}

const bool kThreads = false;

}  // namespace platform::sys
