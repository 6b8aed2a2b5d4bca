// SPDX-License-Identifier: GPL-3.0-or-later
// --help's last paragraph on Windows: the records beside the program (the portable copy) or in
// %APPDATA%\Calvorin\ (an installed copy, or one whose folder is read-only).
#include "platform/i18n.h"
#include "screen/command_line.h"

namespace screen {

const char* KeysAndPlaces() {
  return N_(
      // TRANSLATORS: the end of the output of --help on Windows. Keep the file names and
      // %APPDATA%\Calvorin\ as they are, and the lines under 80 columns.
      // xgettext:no-c-format
      "F11 switches between the whole screen and an ordinary window at any time. The\n"
      "game starts the way it was left, on the monitor where it was, and the window\n"
      "where it was. A copy run from its own folder keeps its options (calvorin.ini),\n"
      "its window, clear view and last name (calvorin.prefs) and its high scores\n"
      "(caltop.txt) beside itself when it may write there; an installed copy, and one\n"
      "whose folder it may not write, keeps them all in %APPDATA%\\Calvorin\\.\n");
}

}  // namespace screen
