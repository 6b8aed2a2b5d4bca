// SPDX-License-Identifier: GPL-3.0-or-later
// The course of a game: moves, levels, bonuses, the computer's answer, the end, the abort,
// and whole games played out on the rules' recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "recording_view.h"

using namespace game;

namespace {

// Puts each test in a running game with a filled piece queue and Busy released. StartNewGame is
// not called, so no computer tile lies on the field.
class Moves : public RulesTest {
 protected:
  void SetUp() override {
    Fresh();
    g.InitPieceQueue();
    g.state.Busy = false;
    g.state.GameInProgress = true;
  }

  // Clicks the middle of a cell's picture.
  void Click(Slot s) {
    // The click is given in pixels, so PlayerMove has to find the cell from the point as it does
    // for a real click.
    const Point p = g.board.Origin(s.col, s.row);
    g.PlayerMove(p.x + 30, p.y + 25);
  }
};

// A field where no two neighbours share a colour (the row, mod 3), with one cell left free.
void FillWithoutLines(game::Game& g, Slot free_cell) {
  // Neighbours lie one row apart on the slanting axes and two rows apart in a column. Neither
  // distance is a multiple of 3, so r % 3 + 1 always differs between them. Only colours 1 to 3 are
  // used, which leaves 4 free for a piece that matches nothing.
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (IsFieldSlot(c, r)) g.board.At(c, r) = std::uint8_t(r % 3 + 1);
  g.board.At(free_cell.col, free_cell.row) = EmptyCell;
}

int Tiles(const game::Game& g) {
  int n = 0;
  // Only codes 1 to 7 are tiles; free cells and slots outside the field add nothing.
  for (std::uint8_t code : g.board.Board) n += code >= 1 && code <= 7;
  return n;
}

}  // namespace

TEST_F(Moves, LevelRisesOnlyPastEachThreshold) {
  // The pairs stand on both sides of each threshold: 10 pieces are still level 1 and 11 are level
  // 2. From 271 on the level stays at 10.
  const std::map<int, int> cases = {{1, 1},   {10, 1},  {11, 2},  {25, 2},   {26, 3},
                                    {45, 3},  {46, 4},  {70, 4},  {71, 5},   {100, 5},
                                    {101, 6}, {135, 6}, {136, 7}, {175, 7},  {176, 8},
                                    {220, 8}, {221, 9}, {270, 9}, {271, 10}, {5000, 10}};
  for (auto [moves, level] : cases) EXPECT_EQ(LevelFor(moves), level) << moves << " pieces";
}

TEST_F(Moves, LevelIsSetFromTheMovesCountedAfterThePiece) {
  FillWithoutLines(g, {5, 9});
  g.board.At(1, 5) = EmptyCell;  // two free cells: the move does not end the game
  // Ten moves are still level 1. The piece is counted first, making 11, and the level is worked
  // out from that, so it must come out as 2.
  g.state.PlayerMoves = 10;
  // Colour 4 is not in the filling, so the piece clears nothing.
  g.queue.CurrentPiece = 4;
  Click({5, 9});
  EXPECT_EQ(g.state.PlayerMoves, 11);
  EXPECT_EQ(g.state.Level, 2);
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
  // v runs along the column in steps of two rows, r goes up to the right and f down to the right.
  // The digit is the number of arms; the centre {5, 9} stays free for the piece.
  const std::vector<Slot> v2 = {{5, 7}, {5, 11}}, v4 = {{5, 5}, {5, 7}, {5, 11}, {5, 13}},
                          r2 = {{4, 10}, {6, 8}}, r3 = {{3, 11}, {4, 10}, {6, 8}},
                          f2 = {{4, 8}, {6, 10}};
  // Puts the arms of several axes into one list.
  auto join = [](std::initializer_list<std::vector<Slot>> parts) {
    std::vector<Slot> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The number cleared is the arms plus the piece: v4, r3 and f2 make 9 arms and so 10 tiles. The
  // cases sit at the edges of the bonus steps: none for 3, 15 for 4 and 6, 25 for 7 and 9, 50 for
  // 10.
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
      // SetUp ran only once for the whole test, so each case repeats its steps to begin with an
      // empty field and log.
      Fresh();
      g.InitPieceQueue();
      g.state.Busy = false;
      g.state.GameInProgress = true;
      host.show_next = show_next;
      for (Slot s : c.arms) g.board.At(s.col, s.row) = 5;
      g.queue.CurrentPiece = 5;
      Click({5, 9});

      EXPECT_EQ(g.state.ClearedCount, c.cleared);
      // One point a tile, the bonus, and 2 more when the next piece is hidden: 4 tiles give 4 + 15
      // = 19 with it shown and 21 without.
      EXPECT_EQ(g.state.Score, c.cleared + c.bonus + (show_next ? 0 : 2));
      EXPECT_EQ(host.shown_score, g.state.Score);
      EXPECT_EQ(Tiles(g), 0) << "no computer tiles after a clearing move";
      EXPECT_FALSE(g.state.Busy);
      EXPECT_TRUE(g.state.GameInProgress);
      // Finds the first praise in the host's log of calls; the entries after it give the order of
      // what followed.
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
  g.state.PlayerMoves = 270;  // the piece makes it level 10: five tiles
  g.queue.CurrentPiece = 1;
  // Kept before the click, because the move shifts the queue and this piece becomes the current
  // one.
  const std::uint8_t next = g.queue.NextPiece;
  host.show_next = 0;
  Click({5, 9});
  EXPECT_EQ(g.state.Level, 10);
  EXPECT_EQ(g.queue.PlacedPiece, 1);
  EXPECT_EQ(g.queue.CurrentPiece, next);
  EXPECT_EQ(host.scrolls, 1);
  // Whatever the computer's tiles cleared scores one point each and earns no bonus.
  const int placed_by_computer = 5;
  // Tiles are either still on the field or counted as cleared, so the player's one and the
  // computer's five add up to 6 wherever they landed.
  EXPECT_EQ(Tiles(g) + g.state.ClearedCount, 1 + placed_by_computer);
  // The 2 is for playing with the next piece hidden; the player's own piece cleared nothing.
  EXPECT_EQ(g.state.Score, 2 + g.state.ClearedCount);
  EXPECT_EQ(host.Count("praise"), 0);
  EXPECT_FALSE(g.state.Busy);
}

TEST_F(Moves, ClicksThatCannotPlaceDoNothing) {
  struct Case {
    const char* name;
    bool busy, in_game;
    Slot cell;
    // With 29 the click falls at 59 pixels from the cell's origin, where no cell accepts it.
    int dx;  // offset of the click from the cell's middle
  };
  g.board.At(1, 5) = 3;
  const Case cases[] = {
      {"while busy", true, true, {5, 9}, 0},
      {"without a game", false, false, {5, 9}, 0},
      {"on an occupied cell", false, true, {1, 5}, 0},
      {"between cells", false, true, {5, 9}, 29},
  };
  for (const Case& c : cases) {
    g.state.Busy = c.busy;
    g.state.GameInProgress = c.in_game;
    // The field and the queue are copied before the click, so that any change made by a refused
    // click shows.
    const auto before = g.board.Board;
    const PieceQueue q = g.queue;
    const Point p = g.board.Origin(c.cell.col, c.cell.row);
    g.PlayerMove(p.x + 30 + c.dx, p.y + 25);
    EXPECT_EQ(g.board.Board, before) << c.name;
    EXPECT_EQ(g.queue.CurrentPiece, q.CurrentPiece) << c.name;
    // A click refused because of Busy must leave it set, since the move in progress still relies
    // on it.
    EXPECT_EQ(g.state.Busy, c.busy) << c.name << ": Busy released only by the move that set it";
    EXPECT_EQ(g.state.PlayerMoves, 0) << c.name;
  }
}

TEST_F(Moves, FillingTheLastCellEndsTheGameAtOnce) {
  // Only {5, 9} is free and colour 4 matches no neighbour, so the piece clears nothing and the
  // field is full.
  FillWithoutLines(g, {5, 9});
  g.queue.CurrentPiece = 4;
  Click({5, 9});
  EXPECT_TRUE(g.BoardFull());
  EXPECT_FALSE(g.state.GameInProgress);
  EXPECT_FALSE(g.state.Busy);
  EXPECT_EQ(host.scrolls, 1) << "the g.queue still moves on";
  EXPECT_EQ(g.queue.PlacedPiece, 4);
  EXPECT_EQ(host.Count("draw"), 1) << "the computer does not move";
  EXPECT_TRUE(host.panel_shown);
  EXPECT_EQ(host.panel_text, "Game Over. Press Play to start a new one.");

  // A full field takes no more clicks.
  g.state.GameInProgress = true;
  // The game is marked as running again, so only the occupied cell can refuse the click. An
  // unchanged log shows that the host was not called at all.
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
  // Equalling a place is enough: 100 ties the last one and asks for a name, and 500 ties the first
  // and counts as a new highscore. A score of 0 or below asks for none, even where it ties or
  // beats the table, as -1 does against -5.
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
    host.table = c.table;
    g.state.Score = c.score;
    g.AnnounceGameOver();
    EXPECT_EQ(host.panel_text, c.text) << c.score;
    EXPECT_EQ(host.panel_asks_name, c.asks_name) << c.score;
    // The last call is the panel, and its first number is the kind.
    EXPECT_EQ(host.calls.back().a, 1) << "always a notice with OK";
  }
}

TEST_F(Moves, AbortKeepsTheFieldAndTheScore) {
  g.board.At(5, 9) = 2;
  g.state.Score = 37;
  g.state.Level = 4;
  const auto before = g.board.Board;
  bool busy_in_pause = false;
  // The host runs this inside its pause, the moment when other input could arrive, so it sees the
  // state that such input would meet.
  host.during_pause = [&] { busy_in_pause = g.state.Busy; };
  g.AbortGame();
  EXPECT_TRUE(busy_in_pause) << "no new game can start inside the abort's pause";
  EXPECT_FALSE(g.state.GameInProgress);
  EXPECT_FALSE(g.state.Busy);
  EXPECT_EQ(g.board.Board, before);
  EXPECT_EQ(g.state.Score, 37);
  EXPECT_EQ(g.state.Level, 4);
  // The game comes to rest as ended, the question goes, then after 100 ms the end-of-game
  // panel.
  ASSERT_GE(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0].what, "rest");
  EXPECT_EQ(host.calls[1].what, "hide");
  EXPECT_EQ(host.calls[2].what, "pause");
  EXPECT_EQ(host.calls[3].what, "panel");
  // The score of 37 is kept and still judged against the table, so an aborted game can also ask
  // for a name.
  EXPECT_EQ(host.panel_text, "Game Over. New Highscore! Your name?");
}

TEST_F(Moves, NewGameStartsWithOneComputerTileAndKeepsTheQueue) {
  // The field, score, level and move count start away from their new-game values, so a reset that
  // was left out would show.
  g.board.At(5, 9) = 3;  // the last game's field
  g.state.Score = 80;
  g.state.Level = 6;
  g.state.PlayerMoves = 120;
  g.state.GameInProgress = false;
  const PieceQueue q = g.queue;
  bool busy_in_pause = true;
  // Joined with "and", so a single pause without Busy turns the result false for good.
  host.during_pause = [&] { busy_in_pause = busy_in_pause && g.state.Busy; };
  g.StartNewGame();
  EXPECT_TRUE(busy_in_pause);
  EXPECT_FALSE(g.state.Busy);
  EXPECT_TRUE(g.state.GameInProgress);
  EXPECT_EQ(Tiles(g), 1);
  EXPECT_EQ(g.state.Score, 0);
  EXPECT_EQ(g.state.Level, 1);
  EXPECT_EQ(g.state.PlayerMoves, 0);
  EXPECT_EQ(host.shown_score, 0);
  EXPECT_EQ(host.shown_level, 1);
  // The pieces already on show carry over: a new game does not draw the queue again.
  EXPECT_EQ(g.queue.CurrentPiece, q.CurrentPiece);
  EXPECT_EQ(g.queue.NextPiece, q.NextPiece);
  // Each of the 61 cells is drawn once as empty, and one more draw shows the computer's tile.
  EXPECT_EQ(host.Count("draw"), 61 + 1) << "the empty field, then the computer's tile";
}

TEST_F(Moves, BusyHoldsThroughTheWholeMove) {
  int pauses = 0, pauses_busy = 0;
  // Makes a second click from inside the first move. Busy must refuse it, or two moves would
  // change the same field at once.
  host.during_pause = [&] {
    ++pauses;
    // Counts the pauses in which Busy was set; it must equal the number of all pauses.
    pauses_busy += g.state.Busy;
    // A click that arrives inside a pause must do nothing.
    const auto before = g.board.Board;
    g.PlayerMove(g.board.Origin(1, 5).x + 30, g.board.Origin(1, 5).y + 25);
    EXPECT_EQ(g.board.Board, before);
  };
  Click({5, 9});
  // Makes sure the callback really ran, since with no pauses the two counts below would be equal
  // at zero.
  EXPECT_GT(pauses, 3);
  EXPECT_EQ(pauses_busy, pauses);
  EXPECT_FALSE(g.state.Busy);
}

// Whole games to a full field, with random clicks and the invariants after every move.
TEST_F(Moves, WholeGamesKeepTheirInvariants) {
  // The seed fixes the game, so a failure can be played again from the number in the trace.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Fresh(seed);
    // The two remainders mix the settings: seed 1 has both on, 2 hides the next piece, 3 has no
    // sound and 6 has neither.
    host.show_next = seed % 2;
    host.sound_on = seed % 3 != 0;
    g.InitPieceQueue();
    g.state.Busy = false;
    g.StartNewGame();
    // Taken as the pattern of slots outside the field, which must stay the same through the game.
    const auto fixed = g.board.Board;
    std::int32_t score = g.state.Score, level = g.state.Level;
    int moves = 0;
    while (g.state.GameInProgress) {
      // Limits the clicks, so a game that never fills its field fails instead of running forever.
      ASSERT_LT(++moves, 100000);
      // Many of these points hit no free cell, so the checks below also cover clicks that change
      // nothing.
      g.PlayerMove(g.R(800), g.R(600));
      for (int i = 0; i < kSlots; ++i) {
        const std::uint8_t code = g.board.Board[i];
        ASSERT_TRUE(code == EmptyCell || (code >= 1 && code <= 7) || code == NoCell);
        // Holds in both directions: a slot outside the field never becomes a cell, and a cell
        // never stops being one.
        ASSERT_EQ(code == NoCell, fixed[i] == NoCell) << "slot " << i;
      }
      // The three pieces in the queue differ pairwise after every click.
      ASSERT_TRUE(g.queue.CurrentPiece != g.queue.NextPiece &&
                  g.queue.NextPiece != g.queue.ThirdPiece &&
                  g.queue.CurrentPiece != g.queue.ThirdPiece);
      // Compared with the values after the previous click, so neither score nor level may ever
      // fall.
      ASSERT_GE(g.state.Score, score);
      ASSERT_GE(g.state.Level, level);
      ASSERT_LE(g.state.Level, 10);
      ASSERT_FALSE(g.state.Busy);
      score = g.state.Score;
      level = g.state.Level;
    }
    // The loop ends when the game does, and with no abort here that must mean a full field.
    EXPECT_TRUE(g.BoardFull());
    EXPECT_TRUE(host.panel_shown);
    EXPECT_GT(g.state.PlayerMoves, 10);
    EXPECT_EQ(host.shown_score, g.state.Score);
  }
}

// The help pages state their facts in data-fact (check_help_pages.sh holds every page to
// the English one's): the English page's levels and bonuses are the game's own. A level's row
// is "num=LEVEL num=PIECES num=TILES": reached after more than PIECES pieces, answered with
// TILES tiles; a bonus row "num=FROM [num=TO] num=POINTS" for the tiles a piece clears.
TEST_F(Moves, TheHelpPagesLevelsAndBonusesAreTheGamesOwn) {
  std::ifstream file(std::string(CALVORIN_ASSETS_DIR) + "/../help.htm");
  ASSERT_TRUE(file) << "no help.htm";
  const std::string page{std::istreambuf_iterator<char>(file), {}};
  const std::regex level(R"re(data-fact="num=(\d+) num=(\d+) num=(\d+)")re");
  int levels = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), level), end; it != end; ++it) {
    const int l = std::stoi((*it)[1]), pieces = std::stoi((*it)[2]), tiles = std::stoi((*it)[3]);
    SCOPED_TRACE(testing::Message() << "level " << l);
    ++levels;
    EXPECT_EQ(LevelFor(pieces + 1), l);
    if (l > 1) {
      EXPECT_EQ(LevelFor(pieces), l - 1);
    }
    // A move that clears nothing at that level: the game answers with that many tiles.
    Fresh();
    g.InitPieceQueue();
    g.state.Busy = false;
    g.state.GameInProgress = true;
    g.state.PlayerMoves = pieces;
    g.queue.CurrentPiece = 1;
    Click({5, 9});
    ASSERT_EQ(g.state.Level, l);
    EXPECT_EQ(Tiles(g) + g.state.ClearedCount, 1 + tiles);
  }
  EXPECT_EQ(levels, 10);
  const std::regex bonus(R"re(data-fact="num=(\d+)(?: num=(\d+))? num=(\d+) praise=)re");
  int bonuses = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), bonus), end; it != end; ++it) {
    const int from = std::stoi((*it)[1]), points = std::stoi((*it)[3]);
    SCOPED_TRACE(testing::Message() << from << " tiles cleared");
    ++bonuses;
    // The least and, where the row names it, the most tiles of the row: the same bonus.
    std::vector<int> cleared = {from};
    if ((*it)[2].matched) cleared.push_back(std::stoi((*it)[2]));
    for (int n : cleared) EXPECT_EQ(BonusFor(n), points) << n << " tiles";
    EXPECT_LT(BonusFor(from - 1), points) << "the row starts where its bonus does";
  }
  EXPECT_EQ(bonuses, 3);
}
