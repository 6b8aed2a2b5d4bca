// SPDX-License-Identifier: GPL-3.0-or-later
// The piece g.queue and the computer's batch of tiles.
#include <gtest/gtest.h>

#include <set>

#include "recording_view.h"

using namespace game;

namespace {

// Runs the rules on g with fixed seeds and checks two things: how the waiting pieces move up, and
// what a batch of computer tiles puts on the board. The tests set the queue, level or cells
// directly, make one call, and then read g for the state and host for the clips, draws and elapsed
// time. Loops over seeds or levels call Fresh again before each batch, since the expected counts
// and times are those of a single batch.
class Queue : public RulesTest {
 protected:
  void SetUp() override { Fresh(); }
};

// PlacedPiece is left out on purpose, since a new third may have its colour.
bool Distinct(const game::Game& g) {
  return g.queue.CurrentPiece != g.queue.NextPiece && g.queue.CurrentPiece != g.queue.ThirdPiece &&
         g.queue.NextPiece != g.queue.ThirdPiece;
}

// Counts the codes 1 to 7; free cells and cells outside the field must not fall in that range.
// Wild tiles have to be counted too, or the batch sizes below would not match.
int Tiles(const game::Game& g) {
  int n = 0;
  for (std::uint8_t code : g.board.Board) n += code >= 1 && code <= 7;
  return n;
}

}  // namespace

TEST_F(Queue, StaysPairwiseDistinctAndMovesOnByOne) {
  std::set<int> colours_seen;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    g.SeedRandom(seed);
    g.InitPieceQueue();
    ASSERT_TRUE(Distinct(g)) << "seed " << seed;
    for (int i = 0; i < 200; ++i) {
      // A copy, because the advance overwrites the queue it is compared with.
      const PieceQueue before = g.queue;
      g.AdvancePieceQueue();
      ASSERT_TRUE(Distinct(g)) << "seed " << seed << ", advance " << i;
      EXPECT_EQ(g.queue.PlacedPiece, before.CurrentPiece);
      EXPECT_EQ(g.queue.CurrentPiece, before.NextPiece);
      EXPECT_EQ(g.queue.NextPiece, before.ThirdPiece);
      // Only the third piece is newly drawn; the others were third pieces or initial ones before.
      colours_seen.insert(g.queue.ThirdPiece);
    }
  }
  EXPECT_EQ(colours_seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}))
      << "the player also gets wild tiles";
}

TEST_F(Queue, ANewThirdMayRepeatThePlacedColour) {
  bool repeated = false;
  for (std::uint64_t seed = 1; seed <= 200 && !repeated; ++seed) {
    g.SeedRandom(seed);
    // The order is current, next, third, placed. After the advance 5 and 7 are still waiting, so
    // the new third must avoid them, while 2 has left and is allowed again.
    g.queue = {2, 5, 7, 0};
    g.AdvancePieceQueue();
    EXPECT_EQ(g.queue.PlacedPiece, 2);
    EXPECT_EQ(g.queue.CurrentPiece, 5);
    EXPECT_EQ(g.queue.NextPiece, 7);
    EXPECT_NE(g.queue.ThirdPiece, 5);
    EXPECT_NE(g.queue.ThirdPiece, 7);
    repeated = g.queue.ThirdPiece == 2;
  }
  EXPECT_TRUE(repeated);
}

TEST_F(Queue, BatchSizeColoursAndClipsFollowTheLevel) {
  struct Case {
    int level, tiles;
    std::vector<Clip> clips;
  };
  // A batch has (level + 1) / 2 tiles, and the clip follows the number still to place: h3 for 5,
  // h4 for 4 and 3, h5 for 2 and 1. Level 7 therefore counts 4, 3, 2, 1 and plays h4, h4, h5, h5.
  const Case cases[] = {
      {1, 1, {Clip::h5}},
      {2, 1, {Clip::h5}},
      {3, 2, {Clip::h5, Clip::h5}},
      {4, 2, {Clip::h5, Clip::h5}},
      {5, 3, {Clip::h4, Clip::h5, Clip::h5}},
      {6, 3, {Clip::h4, Clip::h5, Clip::h5}},
      {7, 4, {Clip::h4, Clip::h4, Clip::h5, Clip::h5}},
      {8, 4, {Clip::h4, Clip::h4, Clip::h5, Clip::h5}},
      {9, 5, {Clip::h3, Clip::h4, Clip::h4, Clip::h5, Clip::h5}},
      {10, 5, {Clip::h3, Clip::h4, Clip::h4, Clip::h5, Clip::h5}},
  };
  for (const Case& c : cases) {
    // Gathered over all seeds of a level, so at an even level a single wild tile in any batch
    // fails the check.
    bool wild = false;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << ", seed " << seed);
      Fresh(seed);
      g.state.Level = c.level;
      g.AddComputerTiles();
      ASSERT_EQ(Tiles(g), c.tiles);
      EXPECT_EQ(host.clips, c.clips);
      EXPECT_EQ(host.now, 100u * c.tiles) << "100 ms after each tile";
      EXPECT_EQ(host.Count("draw"), c.tiles);
      for (std::uint8_t code : g.board.Board) wild = wild || code == WildTile;
    }
    // Sixty batches at an odd level are all but certain to hold a wild tile.
    EXPECT_EQ(wild, c.level % 2 == 1) << "level " << c.level;
  }
}

TEST_F(Queue, ABatchPastTheLevelTableStillTakesColoursFromItsFiveSlots) {
  // Levels stop at 10; a level above it (a damaged state, a future table) must not read
  // past the colour slots.
  for (std::int32_t level : {11, 12, 20}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    Fresh();
    g.state.Level = level;
    g.AddComputerTiles();
    // Levels 11 and 12 give 6 tiles and level 20 gives 10, so each of these batches outruns the
    // five slots.
    EXPECT_EQ(Tiles(g), (level + 1) / 2);
    for (std::uint8_t code : g.board.Board)
      EXPECT_TRUE(code == NoCell || code == EmptyCell || (code >= 1 && code <= 7)) << int(code);
  }
}

TEST_F(Queue, BatchStopsWhenTheFieldIsFull) {
  // Two free cells, a batch of four: two tiles, the h4 clips of counts 4 and 3, then stop.
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (g.board.At(c, r) == EmptyCell) g.board.At(c, r) = 1;
  g.board.At(5, 9) = EmptyCell;
  g.board.At(1, 5) = EmptyCell;
  g.state.Level = 7;
  g.AddComputerTiles();
  EXPECT_TRUE(g.BoardFull());
  EXPECT_EQ(host.clips, (std::vector<Clip>{Clip::h4, Clip::h4}));
  EXPECT_EQ(host.Count("draw"), 2);

  // Without sound the batch is silent but just as paced.
  Fresh();
  host.sound_on = 0;
  g.state.Level = 9;
  g.AddComputerTiles();
  EXPECT_TRUE(host.clips.empty());
  // Level 9 places five tiles at 100 ms each.
  EXPECT_EQ(host.now, 500u);
}
