// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's cell cursor: where each step takes it on the field.
//
// A cell (col, row) touches (col, row +- 2) above and below and (col +- 1, row +- 1) on the
// diagonals; a step that would leave the field leaves the cursor where it is.
#pragma once

#include "game/board.h"

namespace game {

enum class CursorStep { Up, Down, Left, Right, UpLeft, DownLeft, UpRight, DownRight };

// Where the cursor stands at the start of every game: the middle of the field.
inline constexpr Slot kCursorStart{5, 9};

constexpr Slot StepCursor(Slot from, CursorStep step) {
  const int c = from.col, r = from.row;
  // The first of the candidates that is a cell of the field, else no move.
  auto first = [from](Slot a, Slot b) {
    if (IsFieldSlot(a.col, a.row)) return a;
    if (IsFieldSlot(b.col, b.row)) return b;
    return from;
  };
  switch (step) {
    case CursorStep::Up:
      return first({c, r - 2}, from);
    case CursorStep::Down:
      return first({c, r + 2}, from);
    // Sideways the nearest cell of the next column, the upper one when both touch.
    case CursorStep::Left:
      return first({c - 1, r - 1}, {c - 1, r + 1});
    case CursorStep::Right:
      return first({c + 1, r - 1}, {c + 1, r + 1});
    case CursorStep::UpLeft:
      return first({c - 1, r - 1}, from);
    case CursorStep::DownLeft:
      return first({c - 1, r + 1}, from);
    case CursorStep::UpRight:
      return first({c + 1, r - 1}, from);
    case CursorStep::DownRight:
      return first({c + 1, r + 1}, from);
  }
  return from;
}

}  // namespace game
