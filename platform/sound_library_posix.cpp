// SPDX-License-Identifier: GPL-3.0-or-later
// ALSA's error lines kept off the terminal: the library is opened at run time, as SDL opens
// it, so the game neither links it nor needs it.
#include <dlfcn.h>

#include "platform/sound.h"

namespace platform {

namespace {

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibraryErrors() {
  // Kept open: the handler must outlive every use SDL makes of the library.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&SayNothing);
}

}  // namespace platform
