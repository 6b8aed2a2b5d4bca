// SPDX-License-Identifier: GPL-3.0-or-later
// Line detection and clearing, with the rules' recording host.
#include <gtest/gtest.h>

#include <vector>

#include "recording_view.h"

using namespace game;

namespace {

constexpr std::uint8_t W = WildTile, E = EmptyCell;

class Lines : public RulesTest {
 protected:
  void SetUp() override { Fresh(); }
};

// A full axis line of the field: its cells in walking order.
struct Line {
  const char* name;
  Slot first;
  int dc, dr, length;
  Slot At(int i) const { return {first.col + i * dc, first.row + i * dr}; }
};

// The longest line of each axis, and a short one along the field's edge.
const Line kLines[] = {
    {"vertical through the centre", {5, 1}, 0, 2, 9},
    {"rising through the centre", {1, 13}, 1, -1, 9},
    {"falling through the centre", {1, 5}, 1, 1, 9},
    {"vertical left edge", {1, 5}, 0, 2, 5},
    {"rising top-left edge", {1, 5}, 1, -1, 5},
    {"falling top-right edge", {5, 1}, 1, 1, 5},
};

}  // namespace

TEST_F(Lines, RunsAlongOneLineOnEveryAxisAndAtBothEnds) {
  struct Case {
    std::vector<std::uint8_t> cells;
    std::vector<bool> removed;
  };
  const Case cases[] = {
      {{3, 3, W}, {1, 1, 1}},
      {{W, 3, 3}, {1, 1, 1}},
      {{3, W, 4}, {0, 0, 0}},
      {{3, W, W, 4}, {1, 1, 1, 1}},
      {{W, W, W}, {1, 1, 1}},
      {{3, 3, E, 3}, {0, 0, 0, 0}},
      {{5, 5, 5, 5, 5}, {1, 1, 1, 1, 1}},
      {{2, 2}, {0, 0}},
      {{6, 6, 1, 6, 6}, {0, 0, 0, 0, 0}},
  };
  for (const Line& line : kLines) {
    // Along the far edge the field's edge ends the line just like the start.
    for (bool at_end : {false, true})
      for (const Case& c : cases) {
        Fresh();
        const int start = at_end ? line.length - int(c.cells.size()) : 0;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
          const Slot s = line.At(start + int(i));
          ASSERT_TRUE(IsFieldSlot(s.col, s.row)) << line.name;
          g.board.At(s.col, s.row) = c.cells[i];
        }
        const std::int32_t score_before = g.state.Score = 40;
        g.FindLines();
        g.ClearMarked();

        int removed = 0;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
          const Slot s = line.At(start + int(i));
          SCOPED_TRACE(testing::Message()
                       << line.name << (at_end ? " (end)" : " (start)") << ", cell " << i);
          if (c.cells[i] == E) continue;
          EXPECT_EQ(g.board.At(s.col, s.row) == E, bool(c.removed[i]));
          removed += c.removed[i];
        }
        EXPECT_EQ(g.state.ClearedCount, removed) << line.name;
        EXPECT_EQ(g.state.Score, score_before + removed) << line.name;
      }
  }
}

TEST_F(Lines, TwoCrossingRunsClearTheirCellsOnce) {
  // A vertical and a falling run of three share the centre cell.
  for (Slot s : {Slot{5, 7}, Slot{5, 9}, Slot{5, 11}, Slot{4, 8}, Slot{6, 10}})
    g.board.At(s.col, s.row) = 2;
  g.FindLines();
  g.ClearMarked();
  EXPECT_EQ(g.state.ClearedCount, 5);
  EXPECT_EQ(g.state.Score, 5);
  EXPECT_TRUE(g.BoardFull() == false);
  for (std::uint8_t code : g.board.Board) EXPECT_TRUE(code == NoCell || code == EmptyCell);
}

TEST_F(Lines, ARunNeverContinuesPastTheGridEdge) {
  // Down from (5, 17) the next slot would be row 19, whose column-major index is that of
  // (6, 2), a field cell: only the grid test keeps the walk from wrapping into it.
  g.board.At(5, 15) = 3;
  g.board.At(5, 17) = 3;
  g.board.At(6, 2) = 3;
  g.FindLines();
  g.ClearMarked();
  EXPECT_EQ(g.state.ClearedCount, 0);
  EXPECT_EQ(g.board.At(5, 17), 3);
}

TEST_F(Lines, ClearingFlashesPlaysWaitsThenRemoves) {
  for (int r : {1, 3, 5}) g.board.At(5, r) = 4;
  const std::uint8_t before = g.board.At(5, 7);
  g.FindLines();
  g.ClearMarked();
  // Flash pass column by column, the clip, 100 ms, the removal pass, 130 ms with sound.
  std::vector<std::string> order;
  for (const auto& c : host.calls) order.push_back(c.what);
  EXPECT_EQ(order, (std::vector<std::string>{"flash", "flash", "flash", "clip", "pause", "draw",
                                             "draw", "draw", "pause"}));
  EXPECT_EQ(host.calls[0].a, 4);
  EXPECT_EQ(host.calls[0].b, g.board.Origin(5, 1).x);
  EXPECT_EQ(host.calls[0].c, g.board.Origin(5, 1).y);
  EXPECT_EQ(host.calls[5].a, EmptyCell);
  EXPECT_EQ(host.clips, std::vector<Clip>{Clip::disa});
  EXPECT_EQ(host.now, 230u);
  EXPECT_EQ(g.board.At(5, 7), before);

  // Without sound: no clip and only the 100 ms wait.
  Fresh();
  host.sound_on = 0;
  for (int r : {1, 3, 5}) g.board.At(5, r) = 4;
  g.FindLines();
  g.ClearMarked();
  EXPECT_TRUE(host.clips.empty());
  EXPECT_EQ(host.now, 100u);
  EXPECT_EQ(g.state.ClearedCount, 3);
}

TEST_F(Lines, AMarkOnAFreeCellOrOutsideTheFieldNeitherFlashesNorCounts) {
  g.board.At(5, 9) = 3;
  g.board.MarkGrid[SlotIndex(5, 9)] = 255;   // a tile
  g.board.MarkGrid[SlotIndex(5, 11)] = 255;  // a free cell
  g.board.MarkGrid[SlotIndex(1, 1)] = 255;   // outside the field
  g.ClearMarked();
  std::vector<std::string> drawn;
  for (const RecordingView::Call& c : host.calls)
    if (c.what == "flash" || c.what == "draw")
      drawn.push_back(c.what + " " + std::to_string(c.a) + " at " + std::to_string(c.b));
  const Point tile = g.board.Origin(5, 9);
  EXPECT_EQ(drawn, (std::vector<std::string>{"flash 3 at " + std::to_string(tile.x),
                                             "draw 255 at " + std::to_string(tile.x)}));
  EXPECT_EQ(g.state.ClearedCount, 1);
  EXPECT_EQ(g.board.At(1, 1), NoCell) << "a slot outside the field stays outside";
}

TEST_F(Lines, NothingMarkedOnlyWaits) {
  g.board.At(5, 9) = 1;
  g.board.At(5, 11) = 1;
  const auto before = g.board.Board;
  g.state.Score = 12;
  g.FindLines();
  g.ClearMarked();
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].what, "pause");
  EXPECT_EQ(host.calls[0].a, 100);
  EXPECT_EQ(g.board.Board, before);
  EXPECT_EQ(g.state.Score, 12);
  EXPECT_EQ(g.state.ClearedCount, 0);
}
