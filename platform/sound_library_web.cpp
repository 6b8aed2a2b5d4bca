// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's sound prints nothing on a terminal: there is nothing to quiet.
#include "platform/sound.h"

namespace platform {

void QuietSoundLibraryErrors() {}

}  // namespace platform
