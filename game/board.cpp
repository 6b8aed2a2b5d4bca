// SPDX-License-Identifier: GPL-3.0-or-later
// The field: reset, geometry, the full test, the empty field's picture and the hit test.
#include "game/game.h"

namespace game {

void Game::ResetBoard() {
  board.Board.fill(NoCell);
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (IsFieldSlot(c, r)) board.At(c, r) = EmptyCell;
}

void Game::FillCellOrigin() {
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      board.CellOrigin[SlotIndex(c, r)] = {51 * c + 234, 29 * r + 15};
}

bool Game::BoardFull() const {
  for (std::uint8_t code : board.Board)
    if (code == EmptyCell) return false;
  return true;
}

void Game::DrawEmptyBoard() {
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (board.At(c, r) != NoCell) {
        const Point p = board.Origin(c, r);
        view_->DrawCellPicture(EmptyCell, false, p.x, p.y);
      }
}

void Game::DrawBoard() {
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (board.At(c, r) != NoCell) {
        const Point p = board.Origin(c, r);
        view_->DrawCellPicture(board.At(c, r), false, p.x, p.y);
      }
}

std::optional<Slot> Game::FreeCellAt(int X, int Y) const {
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r) {
      if (board.At(c, r) != EmptyCell) continue;
      const Point p = board.Origin(c, r);
      // 64-bit: a click far outside the window must not overflow the square.
      const std::int64_t dx = std::int64_t(X) - p.x - 30, dy = std::int64_t(Y) - p.y - 25;
      if (dx * dx + dy * dy <= 784) return Slot{c, r};
    }
  return std::nullopt;
}

}  // namespace game
