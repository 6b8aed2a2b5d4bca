// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' sound drivers print nothing on the terminal: there is nothing to quiet.
#include "platform/sound.h"

namespace platform {

void QuietSoundLibraryErrors() {}

}  // namespace platform
