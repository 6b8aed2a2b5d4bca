// SPDX-License-Identifier: GPL-3.0-or-later
// Line detection and clearing.
//
// The search is brute force on purpose: at most 3 axes x 61 start cells x 7 colours x 9
// steps after every change, which costs nothing next to the pauses that pace the game.
#include "game/game.h"

namespace game {

namespace {

// The three axes, each walked one way: straight down, to the right and up, right and down.
constexpr int kAxes[3][2] = {{0, +2}, {+1, -1}, {+1, +1}};

// A cell matches colour k when it holds k or the wild tile; free cells and slots outside
// the field match nothing.
bool Matches(std::uint8_t code, int k) {
  return code == k || code == WildTile;
}

// Cells from (col, row) onwards along the axis that match colour k, up to the first that
// does not. The grid test comes first: past the edge the column-major index would wrap
// into the next column.
int RunLength(const BoardState& board, int col, int row, int dc, int dr, int k) {
  int n = 0;
  while (InsideGrid(col, row) && Matches(board.At(col, row), k)) {
    ++n;
    col += dc;
    row += dr;
  }
  return n;
}

}  // namespace

void Game::FindLines() {
  board.MarkGrid.fill(0);
  for (const auto& axis : kAxes) {
    const int dc = axis[0], dr = axis[1];
    for (int c = 1; c <= kColumns; ++c)
      for (int r = 1; r <= kRows; ++r) {
        const std::uint8_t code = board.At(c, r);
        if (code == NoCell || code == EmptyCell) continue;
        std::uint8_t count[8] = {};
        for (int k = 1; k <= 7; ++k) count[k] = std::uint8_t(RunLength(board, c, r, dc, dr, k));
        for (int k = 1; k <= 7; ++k)
          if (count[k] >= 3)
            for (int i = 0; i < count[k]; ++i)
              board.MarkGrid[SlotIndex(c + i * dc, r + i * dr)] = 255;
      }
  }
}

// Only a tile can flash and go: a mark left on a free cell or outside the field (marks not
// made by FindLines) must not show a highlight there or count.
bool Game::MarkedTile(int col, int row) const {
  const std::uint8_t code = board.At(col, row);
  return board.MarkGrid[SlotIndex(col, row)] == 255 && code >= 1 && code <= WildTile;
}

void Game::ClearMarked() {
  state.ClearedCount = 0;
  bool marked = false;

  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (MarkedTile(c, r)) {
        marked = true;
        const Point p = board.Origin(c, r);
        view_->DrawCellPicture(board.At(c, r), true, p.x, p.y);
      }
  if (marked && view_->SoundOn()) view_->PlayClip(Clip::disa);
  view_->Pause(100);

  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (MarkedTile(c, r)) {
        ++state.ClearedCount;
        const Point p = board.Origin(c, r);
        view_->DrawCellPicture(EmptyCell, false, p.x, p.y);
        board.At(c, r) = EmptyCell;
      }
  if (marked && view_->SoundOn()) view_->Pause(130);

  state.Score += state.ClearedCount;
}

}  // namespace game
