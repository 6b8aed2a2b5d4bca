// SPDX-License-Identifier: GPL-3.0-or-later
// --help's last paragraph on Linux: the records under the XDG folders or beside the program.
#include "platform/i18n.h"
#include "screen/command_line.h"

namespace screen {

const char* KeysAndPlaces() {
  return N_(
      // TRANSLATORS: the end of the output of --help on Linux. Keep the paths as they are,
      // and the lines under 80 columns.
      "F11 switches between the whole screen and an ordinary window at any time. The\n"
      "game starts the way it was left, on the monitor where it was, and the window\n"
      "where it was. An installed copy keeps its options in\n"
      "$XDG_CONFIG_HOME/calvorin/calvorin.ini (~/.config by default), its window,\n"
      "clear view and last name in calvorin.prefs beside it, and its high scores in\n"
      "$XDG_DATA_HOME/calvorin/caltop.txt (~/.local/share); a copy run from its own\n"
      "folder keeps them all beside itself when it may write there.\n");
}

}  // namespace screen
