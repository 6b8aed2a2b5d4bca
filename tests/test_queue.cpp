// The piece queue and the computer's batch of tiles.
#include <gtest/gtest.h>

#include <set>

#include "game/queue.h"
#include "recording_view.h"

using namespace game;

namespace {

class Queue : public ::testing::Test {
 protected:
  void SetUp() override { ResetRules(host); }
  void TearDown() override { view = nullptr; }
  RecordingView host;
};

bool Distinct() {
  return queue.CurrentPiece != queue.NextPiece && queue.CurrentPiece != queue.ThirdPiece &&
         queue.NextPiece != queue.ThirdPiece;
}

int Tiles() {
  int n = 0;
  for (std::uint8_t code : board.Board) n += code >= 1 && code <= 7;
  return n;
}

}  // namespace

TEST_F(Queue, StaysPairwiseDistinctAndMovesOnByOne) {
  std::set<int> colours_seen;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    SeedRandom(seed);
    InitPieceQueue();
    ASSERT_TRUE(Distinct()) << "seed " << seed;
    for (int i = 0; i < 200; ++i) {
      const PieceQueue before = queue;
      AdvancePieceQueue();
      ASSERT_TRUE(Distinct()) << "seed " << seed << ", advance " << i;
      EXPECT_EQ(queue.PlacedPiece, before.CurrentPiece);
      EXPECT_EQ(queue.CurrentPiece, before.NextPiece);
      EXPECT_EQ(queue.NextPiece, before.ThirdPiece);
      colours_seen.insert(queue.ThirdPiece);
    }
  }
  EXPECT_EQ(colours_seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}))
      << "the player also gets wild tiles";
}

TEST_F(Queue, ANewThirdMayRepeatThePlacedColour) {
  bool repeated = false;
  for (std::uint64_t seed = 1; seed <= 200 && !repeated; ++seed) {
    SeedRandom(seed);
    queue = {2, 5, 7, 0};
    AdvancePieceQueue();
    EXPECT_EQ(queue.PlacedPiece, 2);
    EXPECT_EQ(queue.CurrentPiece, 5);
    EXPECT_EQ(queue.NextPiece, 7);
    EXPECT_NE(queue.ThirdPiece, 5);
    EXPECT_NE(queue.ThirdPiece, 7);
    repeated = queue.ThirdPiece == 2;
  }
  EXPECT_TRUE(repeated);
}

TEST_F(Queue, BatchSizeColoursAndClipsFollowTheLevel) {
  struct Case {
    int level, tiles;
    std::vector<Clip> clips;
  };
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
    bool wild = false;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << ", seed " << seed);
      ResetRules(host = RecordingView{}, seed);
      state.Level = c.level;
      AddComputerTiles();
      ASSERT_EQ(Tiles(), c.tiles);
      EXPECT_EQ(host.clips, c.clips);
      EXPECT_EQ(host.now, 100u * c.tiles) << "100 ms after each tile";
      EXPECT_EQ(host.Count("draw"), c.tiles);
      for (std::uint8_t code : board.Board) wild = wild || code == WildTile;
    }
    // Sixty batches at an odd level are all but certain to hold a wild tile.
    EXPECT_EQ(wild, c.level % 2 == 1) << "level " << c.level;
  }
}

TEST_F(Queue, BatchStopsWhenTheFieldIsFull) {
  // Two free cells, a batch of four: two tiles, the h4 clips of counts 4 and 3, then stop.
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (board.At(c, r) == EmptyCell) board.At(c, r) = 1;
  board.At(5, 9) = EmptyCell;
  board.At(1, 5) = EmptyCell;
  state.Level = 7;
  AddComputerTiles();
  EXPECT_TRUE(BoardFull());
  EXPECT_EQ(host.clips, (std::vector<Clip>{Clip::h4, Clip::h4}));
  EXPECT_EQ(host.Count("draw"), 2);

  // Without sound the batch is silent but just as paced.
  ResetRules(host = RecordingView{});
  settings::options.SoundOn = 0;
  state.Level = 9;
  AddComputerTiles();
  EXPECT_TRUE(host.clips.empty());
  EXPECT_EQ(host.now, 500u);
}
