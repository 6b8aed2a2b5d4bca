// Line detection and clearing, with the rules' recording host.
#include <gtest/gtest.h>

#include <vector>

#include "game/lines.h"
#include "recording_view.h"

using namespace game;

namespace {

constexpr std::uint8_t W = WildTile, E = EmptyCell;

class Lines : public ::testing::Test {
 protected:
  void SetUp() override { ResetRules(host); }
  void TearDown() override { view = nullptr; }
  RecordingView host;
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
        ResetRules(host);
        const int start = at_end ? line.length - int(c.cells.size()) : 0;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
          const Slot s = line.At(start + int(i));
          ASSERT_TRUE(IsFieldSlot(s.col, s.row)) << line.name;
          board.At(s.col, s.row) = c.cells[i];
        }
        const std::int32_t score_before = state.Score = 40;
        FindLines();
        ClearMarked();

        int removed = 0;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
          const Slot s = line.At(start + int(i));
          SCOPED_TRACE(testing::Message()
                       << line.name << (at_end ? " (end)" : " (start)") << ", cell " << i);
          if (c.cells[i] == E) continue;
          EXPECT_EQ(board.At(s.col, s.row) == E, bool(c.removed[i]));
          removed += c.removed[i];
        }
        EXPECT_EQ(state.ClearedCount, removed) << line.name;
        EXPECT_EQ(state.Score, score_before + removed) << line.name;
      }
  }
}

TEST_F(Lines, TwoCrossingRunsClearTheirCellsOnce) {
  // A vertical and a falling run of three share the centre cell.
  for (Slot s : {Slot{5, 7}, Slot{5, 9}, Slot{5, 11}, Slot{4, 8}, Slot{6, 10}})
    board.At(s.col, s.row) = 2;
  FindLines();
  ClearMarked();
  EXPECT_EQ(state.ClearedCount, 5);
  EXPECT_EQ(state.Score, 5);
  EXPECT_TRUE(BoardFull() == false);
  for (std::uint8_t code : board.Board) EXPECT_TRUE(code == NoCell || code == EmptyCell);
}

TEST_F(Lines, ARunNeverContinuesPastTheGridEdge) {
  // Down from (5, 17) the next slot would be row 19, whose column-major index is that of
  // (6, 2), a field cell: only the grid test keeps the walk from wrapping into it.
  board.At(5, 15) = 3;
  board.At(5, 17) = 3;
  board.At(6, 2) = 3;
  FindLines();
  ClearMarked();
  EXPECT_EQ(state.ClearedCount, 0);
  EXPECT_EQ(board.At(5, 17), 3);
}

TEST_F(Lines, ClearingFlashesPlaysWaitsThenRemoves) {
  for (int r : {1, 3, 5}) board.At(5, r) = 4;
  const std::uint8_t before = board.At(5, 7);
  FindLines();
  ClearMarked();
  // Flash pass column by column, the clip, 100 ms, the removal pass, 130 ms with sound.
  std::vector<std::string> order;
  for (const auto& c : host.calls) order.push_back(c.what);
  EXPECT_EQ(order, (std::vector<std::string>{"flash", "flash", "flash", "clip", "pause", "draw",
                                             "draw", "draw", "pause"}));
  EXPECT_EQ(host.calls[0].a, 4);
  EXPECT_EQ(host.calls[0].b, board.Origin(5, 1).x);
  EXPECT_EQ(host.calls[0].c, board.Origin(5, 1).y);
  EXPECT_EQ(host.calls[5].a, EmptyCell);
  EXPECT_EQ(host.clips, std::vector<Clip>{Clip::disa});
  EXPECT_EQ(host.now, 230u);
  EXPECT_EQ(board.At(5, 7), before);

  // Without sound: no clip and only the 100 ms wait.
  ResetRules(host = RecordingView{});
  settings::options.SoundOn = 0;
  for (int r : {1, 3, 5}) board.At(5, r) = 4;
  FindLines();
  ClearMarked();
  EXPECT_TRUE(host.clips.empty());
  EXPECT_EQ(host.now, 100u);
  EXPECT_EQ(state.ClearedCount, 3);
}

TEST_F(Lines, NothingMarkedOnlyWaits) {
  board.At(5, 9) = 1;
  board.At(5, 11) = 1;
  const auto before = board.Board;
  state.Score = 12;
  FindLines();
  ClearMarked();
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].what, "pause");
  EXPECT_EQ(host.calls[0].a, 100);
  EXPECT_EQ(board.Board, before);
  EXPECT_EQ(state.Score, 12);
  EXPECT_EQ(state.ClearedCount, 0);
}
