// SPDX-License-Identifier: GPL-3.0-or-later
// The field: its cells, the grid, pixel positions, the full test and the hit test.
#include <gtest/gtest.h>

#include <vector>

#include "game/view.h"
#include "recording_view.h"

using namespace game;

namespace {

// Exercises the field's geometry and its queries on the game that RulesTest prepares before each
// test, with the board reset and the cell origins filled. Tests write cell codes straight into
// g.board to set up a position, then ask g about it. Drawing is checked through the calls
// collected in host. Columns and rows count from 1, and neighbouring cells of a column are two
// rows apart.
class BoardTest : public RulesTest {};

}  // namespace

TEST_F(BoardTest, ResetLeavesExactlyTheSixtyOneFieldCellsFree) {
  const int rows_per_column[kColumns] = {5, 6, 7, 8, 9, 8, 7, 6, 5};
  int empty = 0, none = 0;
  for (int c = 1; c <= kColumns; ++c) {
    int in_column = 0;
    for (int r = 1; r <= kRows; ++r) {
      const std::uint8_t code = g.board.At(c, r);
      ASSERT_TRUE(code == EmptyCell || code == NoCell) << c << "," << r;
      if (code == EmptyCell) ++in_column;
    }
    // Columns count from 1, the array from 0.
    EXPECT_EQ(in_column, rows_per_column[c - 1]) << "column " << c;
    empty += in_column;
    none += kRows - in_column;
  }
  EXPECT_EQ(empty, 61);
  // The grid has 9 * 17 = 153 places, and 153 - 61 = 92.
  EXPECT_EQ(none, 92);
  EXPECT_FALSE(g.BoardFull());
}

TEST_F(BoardTest, CornersAndNeighboursOfTheField) {
  struct Case {
    int c, r;
    bool field;
  };
  // Cells of the field have an even column and row sum, so (5, 2), (4, 1) and (2, 5) fall between
  // cells. (1, 3) and (1, 15) have even sums but lie beyond the short first column.
  const Case cases[] = {{5, 1, true},   {5, 17, true}, {1, 5, true},  {1, 13, true},
                        {9, 5, true},   {9, 13, true}, {5, 9, true},  {1, 3, false},
                        {1, 15, false}, {5, 2, false}, {4, 1, false}, {2, 5, false}};
  for (const Case& k : cases)
    EXPECT_EQ(g.board.At(k.c, k.r), k.field ? EmptyCell : NoCell) << k.c << "," << k.r;
}

TEST_F(BoardTest, BoardFullOnlyWhenNoCellIsFree) {
  for (std::uint8_t& code : g.board.Board)
    if (code == EmptyCell) code = 3;
  EXPECT_TRUE(g.BoardFull());
  for (auto [c, r] : {std::pair{5, 1}, std::pair{1, 13}, std::pair{5, 9}}) {
    g.board.At(c, r) = EmptyCell;
    EXPECT_FALSE(g.BoardFull()) << c << "," << r;
    // The cell is filled again before the next one is freed, so one free cell alone decides each
    // answer. A wild tile counts as occupied.
    g.board.At(c, r) = WildTile;
  }
  EXPECT_TRUE(g.BoardFull());
}

TEST_F(BoardTest, InsideGridIsTheRectangleWithSignedBounds) {
  struct Case {
    int c, r;
    bool inside;
  };
  // (1, 3) is inside the grid though it is no cell of the field. The last column is the lowest
  // int, written as a subtraction because 2147483648 does not fit an int.
  const Case cases[] = {
      {1, 1, true},  {9, 17, true},  {1, 3, true},   {0, 5, false},  {10, 5, false},
      {5, 0, false}, {5, 18, false}, {-1, 5, false}, {5, -2, false}, {-2147483647 - 1, 1, false}};
  for (const Case& k : cases) EXPECT_EQ(InsideGrid(k.c, k.r), k.inside) << k.c << "," << k.r;
}

TEST_F(BoardTest, CellOriginSamples) {
  // The samples fit steps of 51 pixels a column and 29 a row from (285, 44): column 5, row 9 gives
  // 285 + 4 * 51 = 489 and 44 + 8 * 29 = 276.
  EXPECT_EQ(g.board.Origin(1, 5), (Point{285, 160}));
  EXPECT_EQ(g.board.Origin(5, 9), (Point{489, 276}));
  EXPECT_EQ(g.board.Origin(9, 13), (Point{693, 392}));
  EXPECT_EQ(g.board.Origin(1, 1), (Point{285, 44}));
  EXPECT_EQ(g.board.Origin(9, 17), (Point{693, 508}));
}

TEST_F(BoardTest, FreeCellAtHitsWithinRadius28) {
  for (auto [c, r] : {std::pair{5, 1}, std::pair{1, 5}, std::pair{5, 9}, std::pair{9, 13}}) {
    const Point o = g.board.Origin(c, r);
    struct Case {
      int dx, dy;
      bool hit;
    };
    // Distances are taken from the cell's middle at (30, 25), and 28 itself still hits: 58 is 28
    // away, 59 is 29. Diagonally, (49, 44) gives 19 * 19 * 2 = 722, within 28 * 28 = 784, while
    // (51, 46) gives 882.
    const Case cases[] = {{30, 25, true},  {58, 25, true}, {59, 25, false}, {2, 25, true},
                          {1, 25, false},  {30, 53, true}, {30, 54, false}, {30, -3, true},
                          {30, -4, false}, {49, 44, true}, {51, 46, false}};
    for (const Case& k : cases) {
      const auto slot = g.FreeCellAt(o.x + k.dx, o.y + k.dy);
      EXPECT_EQ(slot.has_value(), k.hit) << c << "," << r << " +" << k.dx << "," << k.dy;
      // A wrong miss is already reported above; the slot must not be read when it is empty.
      if (slot && k.hit) {
        EXPECT_EQ(*slot, (Slot{c, r}));
      }
    }
  }
}

TEST_F(BoardTest, FreeCellAtIgnoresOccupiedCellsAndEmptySpace) {
  const Point o = g.board.Origin(5, 9);
  g.board.At(5, 9) = 2;
  EXPECT_FALSE(g.FreeCellAt(o.x + 30, o.y + 25)) << "occupied cell";
  EXPECT_FALSE(g.FreeCellAt(10, 10)) << "outside the field";
  EXPECT_FALSE(g.FreeCellAt(-100000, 2000000000)) << "far outside, no overflow";
  // The corner where three cells meet lies more than 28 pixels from each middle.
  const Point a = g.board.Origin(4, 8);
  // The point is 34 pixels from the middle of (4, 8). The cells (5, 7) and (5, 9) are 17 across
  // and 29 down or up from it: 289 + 841 = 1130, more than 784.
  EXPECT_FALSE(g.FreeCellAt(a.x + 30 + 34, a.y + 25 + 0));
}

TEST_F(BoardTest, DrawEmptyBoardDrawsEveryFieldSlotColumnByColumn) {
  g.board.At(5, 9) = 4;  // a tile left from the last game is covered too
  g.DrawEmptyBoard();
  std::vector<Point> at;
  for (const RecordingView::Call& c : host.calls) {
    // The fields of a call mean code, x and y only for a draw, so another kind must stop the test
    // here.
    ASSERT_EQ(c.what, "draw");
    EXPECT_EQ(c.a, EmptyCell);
    at.push_back({c.b, c.c});
  }
  ASSERT_EQ(at.size(), 61u);
  EXPECT_EQ(at.front(), g.board.Origin(1, 5));
  // The second cell is two rows further down the same column, which shows that columns are the
  // outer loop.
  EXPECT_EQ(at[1], g.board.Origin(1, 7));
  EXPECT_EQ(at.back(), g.board.Origin(9, 13));
}
