// SPDX-License-Identifier: GPL-3.0-or-later
// The scale written as a player writes it.
#include "platform/scale.h"

namespace platform {

std::string ScaleText(Scale s) {
  // Hundredths, trailing zeros dropped, and always a full stop: the player's "1.8" means the
  // same in every language.
  const int hundredths = s.n * 5;
  std::string text = std::to_string(hundredths / 100);
  const int fraction = hundredths % 100;
  if (fraction != 0) {
    text += '.';
    text += char('0' + fraction / 10);
    if (fraction % 10 != 0) text += char('0' + fraction % 10);
  }
  return text;
}

}  // namespace platform
