// SPDX-License-Identifier: GPL-3.0-or-later
// --help's last paragraph in the browser, where the page starts the program with no arguments
// of its own: said as it is there all the same.
#include "platform/i18n.h"
#include "screen/command_line.h"

namespace screen {

const char* KeysAndPlaces() {
  return N_(
      // TRANSLATORS: the end of the output of --help in the browser. Keep the lines under
      // 80 columns.
      "F11 or the page's own button switches between the whole screen and the page.\n"
      "The browser keeps the options, the high scores and the game in its own storage\n"
      "for this site.\n");
}

}  // namespace screen
