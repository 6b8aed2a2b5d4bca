// The course of a game: moves, levels, bonuses, the computer's answer, the end, the abort,
// and whole games played out on the rules' recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "game/lines.h"
#include "game/moves.h"
#include "game/queue.h"
#include "recording_view.h"

using namespace game;

namespace {

class Moves : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRules(host);
    InitPieceQueue();
    state.Busy = false;
    state.GameInProgress = true;
  }
  void TearDown() override { view = nullptr; }

  // Clicks the middle of a cell's picture.
  void Click(Slot s) {
    const Point p = board.Origin(s.col, s.row);
    PlayerMove(p.x + 30, p.y + 25);
  }
  RecordingView host;
};

// A field where no two neighbours share a colour (the row, mod 3), with one cell left free.
void FillWithoutLines(Slot free_cell) {
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (IsFieldSlot(c, r)) board.At(c, r) = std::uint8_t(r % 3 + 1);
  board.At(free_cell.col, free_cell.row) = EmptyCell;
}

int Tiles() {
  int n = 0;
  for (std::uint8_t code : board.Board) n += code >= 1 && code <= 7;
  return n;
}

}  // namespace

TEST_F(Moves, LevelRisesOnlyPastEachThreshold) {
  const std::map<int, int> cases = {{1, 1},   {10, 1},  {11, 2},  {25, 2},   {26, 3},
                                    {45, 3},  {46, 4},  {70, 4},  {71, 5},   {100, 5},
                                    {101, 6}, {135, 6}, {136, 7}, {175, 7},  {176, 8},
                                    {220, 8}, {221, 9}, {270, 9}, {271, 10}, {5000, 10}};
  for (auto [moves, level] : cases) EXPECT_EQ(LevelFor(moves), level) << moves << " pieces";
}

TEST_F(Moves, LevelIsSetFromTheMovesCountedAfterThePiece) {
  FillWithoutLines({5, 9});
  board.At(1, 5) = EmptyCell;  // two free cells: the move does not end the game
  state.PlayerMoves = 10;
  queue.CurrentPiece = 4;
  Click({5, 9});
  EXPECT_EQ(state.PlayerMoves, 11);
  EXPECT_EQ(state.Level, 2);
  EXPECT_EQ(host.shown_level, 2);
}

TEST_F(Moves, BonusForTheTilesThePlayersPieceClears) {
  // Arms of colour 5 around the centre on the three axes; the piece completes them.
  struct Case {
    int cleared;
    std::vector<Slot> arms;
    int bonus;
    const char* praise;
    Clip clip;
    std::uint32_t wait;
  };
  const std::vector<Slot> v2 = {{5, 7}, {5, 11}}, v4 = {{5, 5}, {5, 7}, {5, 11}, {5, 13}},
                          r2 = {{4, 10}, {6, 8}}, r3 = {{3, 11}, {4, 10}, {6, 8}},
                          f2 = {{4, 8}, {6, 10}};
  auto join = [](std::initializer_list<std::vector<Slot>> parts) {
    std::vector<Slot> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Case cases[] = {
      {3, v2, 0, nullptr, {}, 0},
      {4, {{5, 5}, {5, 7}, {5, 11}}, 15, "Not bad!", Clip::notbad, 800},
      {6, join({v2, r3}), 15, "Not bad!", Clip::notbad, 800},
      {7, join({v2, r2, f2}), 25, "Good job!", Clip::goodjob, 730},
      {9, join({v4, r2, f2}), 25, "Good job!", Clip::goodjob, 730},
      {10, join({v4, r3, f2}), 50, "Excellent!", Clip::excellent, 730},
  };
  for (const Case& c : cases)
    for (bool show_next : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.cleared << " tiles, ShowNext " << show_next);
      ResetRules(host = RecordingView{});
      InitPieceQueue();
      state.Busy = false;
      state.GameInProgress = true;
      settings::options.ShowNext = show_next;
      for (Slot s : c.arms) board.At(s.col, s.row) = 5;
      queue.CurrentPiece = 5;
      Click({5, 9});

      EXPECT_EQ(state.ClearedCount, c.cleared);
      EXPECT_EQ(state.Score, c.cleared + c.bonus + (show_next ? 0 : 2));
      EXPECT_EQ(host.shown_score, state.Score);
      EXPECT_EQ(Tiles(), 0) << "no computer tiles after a clearing move";
      EXPECT_FALSE(state.Busy);
      EXPECT_TRUE(state.GameInProgress);
      const auto praise = std::find_if(host.calls.begin(), host.calls.end(),
                                       [](const auto& call) { return call.what == "praise"; });
      if (!c.praise) {
        EXPECT_EQ(praise, host.calls.end());
        continue;
      }
      ASSERT_NE(praise, host.calls.end());
      EXPECT_EQ(praise->text, "+ " + std::to_string(c.bonus) + "|" + c.praise);
      // The praise clip right after the labels, then its wait.
      ASSERT_LT(praise + 2, host.calls.end());
      EXPECT_EQ(praise[1].what, "clip");
      EXPECT_EQ(praise[1].a, int(c.clip));
      EXPECT_EQ(praise[2].what, "pause");
      EXPECT_EQ(praise[2].a, int(c.wait));
    }
}

TEST_F(Moves, AMoveThatClearsNothingIsAnsweredByTheComputer) {
  state.PlayerMoves = 270;  // the piece makes it level 10: five tiles
  queue.CurrentPiece = 1;
  const std::uint8_t next = queue.NextPiece;
  settings::options.ShowNext = 0;
  Click({5, 9});
  EXPECT_EQ(state.Level, 10);
  EXPECT_EQ(queue.PlacedPiece, 1);
  EXPECT_EQ(queue.CurrentPiece, next);
  EXPECT_EQ(host.scrolls, 1);
  // Whatever the computer's tiles cleared scores one point each and earns no bonus.
  const int placed_by_computer = 5;
  EXPECT_EQ(Tiles() + state.ClearedCount, 1 + placed_by_computer);
  EXPECT_EQ(state.Score, 2 + state.ClearedCount);
  EXPECT_EQ(host.Count("praise"), 0);
  EXPECT_FALSE(state.Busy);
}

TEST_F(Moves, ClicksThatCannotPlaceDoNothing) {
  struct Case {
    const char* name;
    bool busy, in_game;
    Slot cell;
    int dx;  // offset of the click from the cell's middle
  };
  board.At(1, 5) = 3;
  const Case cases[] = {
      {"while busy", true, true, {5, 9}, 0},
      {"without a game", false, false, {5, 9}, 0},
      {"on an occupied cell", false, true, {1, 5}, 0},
      {"between cells", false, true, {5, 9}, 29},
  };
  for (const Case& c : cases) {
    state.Busy = c.busy;
    state.GameInProgress = c.in_game;
    const auto before = board.Board;
    const PieceQueue q = queue;
    const Point p = board.Origin(c.cell.col, c.cell.row);
    PlayerMove(p.x + 30 + c.dx, p.y + 25);
    EXPECT_EQ(board.Board, before) << c.name;
    EXPECT_EQ(queue.CurrentPiece, q.CurrentPiece) << c.name;
    EXPECT_EQ(state.Busy, c.busy) << c.name << ": Busy released only by the move that set it";
    EXPECT_EQ(state.PlayerMoves, 0) << c.name;
  }
}

TEST_F(Moves, FillingTheLastCellEndsTheGameAtOnce) {
  FillWithoutLines({5, 9});
  queue.CurrentPiece = 4;
  Click({5, 9});
  EXPECT_TRUE(BoardFull());
  EXPECT_FALSE(state.GameInProgress);
  EXPECT_FALSE(state.Busy);
  EXPECT_EQ(host.scrolls, 1) << "the queue still moves on";
  EXPECT_EQ(queue.PlacedPiece, 4);
  EXPECT_EQ(host.Count("draw"), 1) << "the computer does not move";
  EXPECT_TRUE(host.panel_shown);
  EXPECT_EQ(host.panel_text, "Game Over. Press Play to start a new one.");

  // A full field takes no more clicks.
  state.GameInProgress = true;
  const auto calls = host.calls.size();
  Click({5, 9});
  EXPECT_EQ(host.calls.size(), calls);
}

TEST_F(Moves, EndOfGameTextsDependOnTheTable) {
  struct Case {
    std::array<std::int32_t, 5> table;
    std::int32_t score;
    const char* text;
    bool asks_name;
  };
  const std::array<std::int32_t, 5> zeros{}, filled{500, 400, 300, 200, 100};
  const Case cases[] = {
      {zeros, 0, "Game Over. Press Play to start a new one.", false},
      {zeros, 120, "Game Over. New Highscore! Your name?", true},
      {filled, 99, "Game Over. Press Play to start a new one.", false},
      {filled, 100, "Game Over. Good Score! Your name?", true},
      {filled, 499, "Game Over. Good Score! Your name?", true},
      {filled, 500, "Game Over. New Highscore! Your name?", true},
      {{-5, -5, -5, -5, -5}, -1, "Game Over. Press Play to start a new one.", false},
  };
  for (const Case& c : cases) {
    settings::highscores.HighScores = c.table;
    state.Score = c.score;
    AnnounceGameOver();
    EXPECT_EQ(host.panel_text, c.text) << c.score;
    EXPECT_EQ(host.panel_asks_name, c.asks_name) << c.score;
    EXPECT_EQ(host.calls.back().a, 1) << "always a notice with OK";
  }
}

TEST_F(Moves, AbortKeepsTheFieldAndTheScore) {
  board.At(5, 9) = 2;
  state.Score = 37;
  state.Level = 4;
  const auto before = board.Board;
  bool busy_in_pause = false;
  host.during_pause = [&] { busy_in_pause = state.Busy; };
  AbortGame();
  EXPECT_TRUE(busy_in_pause) << "no new game can start inside the abort's pause";
  EXPECT_FALSE(state.GameInProgress);
  EXPECT_FALSE(state.Busy);
  EXPECT_EQ(board.Board, before);
  EXPECT_EQ(state.Score, 37);
  EXPECT_EQ(state.Level, 4);
  // The question goes, then after 100 ms the end-of-game panel.
  ASSERT_GE(host.calls.size(), 3u);
  EXPECT_EQ(host.calls[0].what, "hide");
  EXPECT_EQ(host.calls[1].what, "pause");
  EXPECT_EQ(host.calls[2].what, "panel");
  EXPECT_EQ(host.panel_text, "Game Over. New Highscore! Your name?");
}

TEST_F(Moves, NewGameStartsWithOneComputerTileAndKeepsTheQueue) {
  board.At(5, 9) = 3;  // the last game's field
  state.Score = 80;
  state.Level = 6;
  state.PlayerMoves = 120;
  state.GameInProgress = false;
  const PieceQueue q = queue;
  bool busy_in_pause = true;
  host.during_pause = [&] { busy_in_pause = busy_in_pause && state.Busy; };
  StartNewGame();
  EXPECT_TRUE(busy_in_pause);
  EXPECT_FALSE(state.Busy);
  EXPECT_TRUE(state.GameInProgress);
  EXPECT_EQ(Tiles(), 1);
  EXPECT_EQ(state.Score, 0);
  EXPECT_EQ(state.Level, 1);
  EXPECT_EQ(state.PlayerMoves, 0);
  EXPECT_EQ(host.shown_score, 0);
  EXPECT_EQ(host.shown_level, 1);
  EXPECT_EQ(queue.CurrentPiece, q.CurrentPiece);
  EXPECT_EQ(queue.NextPiece, q.NextPiece);
  EXPECT_EQ(host.Count("draw"), 61 + 1) << "the empty field, then the computer's tile";
}

TEST_F(Moves, BusyHoldsThroughTheWholeMove) {
  int pauses = 0, pauses_busy = 0;
  host.during_pause = [&] {
    ++pauses;
    pauses_busy += state.Busy;
    // A click that arrives inside a pause must do nothing.
    const auto before = board.Board;
    PlayerMove(board.Origin(1, 5).x + 30, board.Origin(1, 5).y + 25);
    EXPECT_EQ(board.Board, before);
  };
  Click({5, 9});
  EXPECT_GT(pauses, 3);
  EXPECT_EQ(pauses_busy, pauses);
  EXPECT_FALSE(state.Busy);
}

// Whole games to a full field, with random clicks and the invariants after every move.
TEST_F(Moves, WholeGamesKeepTheirInvariants) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ResetRules(host = RecordingView{}, seed);
    settings::options.ShowNext = seed % 2;
    settings::options.SoundOn = seed % 3 != 0;
    InitPieceQueue();
    state.Busy = false;
    StartNewGame();
    const auto fixed = board.Board;
    std::int32_t score = state.Score, level = state.Level;
    int moves = 0;
    while (state.GameInProgress) {
      ASSERT_LT(++moves, 100000);
      PlayerMove(R(800), R(600));
      for (int i = 0; i < kSlots; ++i) {
        const std::uint8_t code = board.Board[i];
        ASSERT_TRUE(code == EmptyCell || (code >= 1 && code <= 7) || code == NoCell);
        ASSERT_EQ(code == NoCell, fixed[i] == NoCell) << "slot " << i;
      }
      ASSERT_TRUE(queue.CurrentPiece != queue.NextPiece && queue.NextPiece != queue.ThirdPiece &&
                  queue.CurrentPiece != queue.ThirdPiece);
      ASSERT_GE(state.Score, score);
      ASSERT_GE(state.Level, level);
      ASSERT_LE(state.Level, 10);
      ASSERT_FALSE(state.Busy);
      score = state.Score;
      level = state.Level;
    }
    EXPECT_TRUE(BoardFull());
    EXPECT_TRUE(host.panel_shown);
    EXPECT_GT(state.PlayerMoves, 10);
    EXPECT_EQ(host.shown_score, state.Score);
  }
}
