// SPDX-License-Identifier: GPL-3.0-or-later
// The game in progress kept in its file: the format and its strict loader, one keeper a folder,
// a game that plays on after a reload exactly as without it, and the file through start-up,
// moves, the end of a game and the abort.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands_app.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "record_files.h"
#include "recording_view.h"
#include "records/saved_game.h"
#include "screen/saved_game.h"

using records::SavedGame;

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A game of some moves: tiles on the field, a queue, a level that matches its pieces.
SavedGame SomeGame() {
  SavedGame s;
  s.Cells.fill(records::kFreeCell);
  for (std::size_t i = 0; i < s.Cells.size(); i += 3) s.Cells[i] = std::uint8_t(i % 7 + 1);
  s.CurrentPiece = 4, s.NextPiece = 7, s.ThirdPiece = 1, s.PlacedPiece = 2;
  s.Score = 123, s.Level = 2, s.PlayerMoves = 14;
  s.GeneratorPosition = 97;
  for (std::size_t i = 0; i < s.GeneratorWords.size(); ++i)
    s.GeneratorWords[i] = 0x9E3779B97F4A7C15ull * (i + 1);
  return s;
}

// The free cell the player would pick: the one with most neighbours that match the piece, so
// that lines form and the field stays open; the first in column order among equals.
game::Slot PickCell(const game::Game& g) {
  const int steps[][2] = {{0, -2}, {0, 2}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  game::Slot best{};
  int best_matches = -1;
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) {
      if (!game::IsFieldSlot(c, r) || g.board.At(c, r) != game::EmptyCell) continue;
      int matches = 0;
      for (const auto& s : steps) {
        if (!game::InsideGrid(c + s[0], r + s[1])) continue;
        const std::uint8_t code = g.board.At(c + s[0], r + s[1]);
        matches += code == g.queue.CurrentPiece || code == game::WildTile;
      }
      if (matches > best_matches) best = {c, r}, best_matches = matches;
    }
  return best;
}

void PlayMove(game::Game& g) {
  const game::Slot s = PickCell(g);
  const game::Point p = g.board.Origin(s.col, s.row);
  g.PlayerMove(p.x + 30, p.y + 25);
}

// ---- The format ----

// A game that has ended with its name panel waiting, and scores not yet in the table.
SavedGame EndedGame() {
  SavedGame s = SomeGame();
  s.ending = records::Ending::Named;
  s.PanelName = "Zed \xe9";
  s.Waiting = {{90, "Ann"}, {40, ""}, {7, "\xff\xe0 12345678a"}};
  return s;
}

// A file of the first version: the same lines but the game's state and the entries.
std::string VersionOne(const SavedGame& game) {
  std::string text = records::FormatSavedGame(game);
  text.replace(0, 16, "calvorin.game 1\n");
  text.erase(text.find("\ngame ") + 1);
  char check[16];
  std::snprintf(check, sizeof check, "%08x", records::Crc32(text));
  return text + "check " + check + "\n";
}

TEST(SavedGameFormat, AGameGoesThroughItsFileUnchanged) {
  SavedGame full = EndedGame();
  // An ended game's field may be full: six colours in turn, which makes no run.
  for (std::size_t i = 0; i < full.Cells.size(); ++i) full.Cells[i] = std::uint8_t(i % 6 + 1);
  SavedGame over = SomeGame();
  over.ending = records::Ending::Over;
  over.Waiting = {{1, "-"}};
  SavedGame filing = EndedGame();
  filing.ending = records::Ending::Over;
  filing.PanelName.clear();
  filing.Filed = 0x0123abcdu;
  for (const SavedGame& game : {SomeGame(), EndedGame(), over, full, filing}) {
    const std::string text = records::FormatSavedGame(game);
    std::string why;
    const auto back = records::ParseSavedGame(Bytes(text), &why);
    ASSERT_TRUE(back) << why << "\n" << text.substr(text.find("\ngame "));
    EXPECT_EQ(*back, game);
    EXPECT_EQ(text.substr(0, 16), "calvorin.game 3\n");
    EXPECT_LE(text.size(), records::kMaxSavedGameBytes);
  }
  EXPECT_EQ(records::Crc32("123456789"), 0xCBF43926u) << "the CRC-32 everyone computes";
}

// The fuzzer's seeds that are good files load, those of every version, and as what they hold.
TEST(SavedGameFormat, TheGoodSeedsOfTheFuzzerLoad) {
  const struct {
    const char* file;
    records::Ending ending;
    std::size_t waiting;
  } seeds[] = {
      {"new_game", records::Ending::Playing, 0},    {"mid_game", records::Ending::Playing, 0},
      {"last_cell", records::Ending::Playing, 0},   {"name_waiting", records::Ending::Named, 2},
      {"scores_waiting", records::Ending::Over, 1}, {"entries_filing", records::Ending::Over, 1},
  };
  for (const auto& seed : seeds) {
    const std::string text =
        records_test::ReadAll(std::string(CALVORIN_SAVED_GAME_CORPUS "/") + seed.file);
    std::string why;
    const auto game = records::ParseSavedGame(Bytes(text), &why);
    ASSERT_TRUE(game) << seed.file << ": " << why;
    EXPECT_EQ(game->ending, seed.ending) << seed.file;
    EXPECT_EQ(game->Waiting.size(), seed.waiting) << seed.file;
  }
}

// A file the first version wrote still loads: a game between moves, nothing waiting.
TEST(SavedGameFormat, AFileOfTheFirstVersionLoadsAsAGameBetweenMoves) {
  const auto back = records::ParseSavedGame(Bytes(VersionOne(EndedGame())));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, SomeGame());
  std::string full = VersionOne(SomeGame());
  EXPECT_FALSE(records::ParseSavedGame(Bytes(full.replace(0, 16, "calvorin.game 2\n"))))
      << "the second version has its game line";
}

struct RefusedFile {
  const char* what;
  std::string text;
  const char* why;
};

// Files one change away from a good one, each with what its refusal names.
std::vector<RefusedFile> RefusedFiles() {
  const std::string good = records::FormatSavedGame(SomeGame());
  // A good file with one line's value replaced, the checksum made to match again.
  auto with = [&](const std::string& key, const std::string& value) {
    const auto at = good.find("\n" + key + " ") + 1;
    const auto end = good.find('\n', at);
    std::string body = good.substr(0, at) + key + " " + value + good.substr(end);
    body.erase(body.rfind("check "));
    char check[16];
    std::snprintf(check, sizeof check, "%08x", records::Crc32(body));
    return body + "check " + check + "\n";
  };
  std::string flipped = good;
  flipped[good.find("field ") + 10] ^= 0x01;
  std::string crlf = good;
  crlf.insert(crlf.find('\n', 20), "\r");
  const std::string fields(61, '1');
  // The generator's 312 words as the good file holds them, each after a space; and zeros.
  const auto gen_at = good.find("\ngenerator ") + 11;
  const std::string gen_line = good.substr(gen_at, good.find('\n', gen_at) - gen_at);
  const std::string words = gen_line.substr(gen_line.find(' '));
  std::string zeros;
  for (int i = 0; i < 312; ++i) zeros += " 0000000000000000";
  return {
      {"empty", "", "not a saved game"},
      {"another identity", "calvorin.gam 1\n", "not a saved game"},
      {"another version", "calvorin.game 4\n" + good.substr(16), "of another version"},
      {"a version with a leading zero", "calvorin.game 01\n" + good.substr(16), "not a saved game"},
      {"truncated", good.substr(0, good.size() / 2), "truncated"},
      {"without its last line end", good.substr(0, good.size() - 1), "truncated"},
      {"a flipped byte", flipped, "its checksum does not match"},
      {"a CR before a line end", crlf, "its checksum does not match"},
      {"a cell of 8", with("field", "8" + fields.substr(1, 59) + "."), "a cell of the field"},
      {"a cell of 0", with("field", "0" + fields.substr(1, 59) + "."), "a cell of the field"},
      {"60 cells", with("field", fields.substr(0, 59) + "."), "a cell of the field"},
      {"a full field", with("field", fields), "the field is full"},
      {"a queue colour of 8", with("queue", "8 2 3 0"), "a colour of the queue"},
      {"a queue colour of 0", with("queue", "0 2 3 0"), "a colour of the queue"},
      {"a placed colour of 9", with("queue", "1 2 3 9"), "a colour of the queue"},
      {"three colours", with("queue", "1 2 3"), "a colour of the queue"},
      {"a repeated colour", with("queue", "1 2 1 0"), "the queue repeats a colour"},
      {"a negative score", with("score", "-1"), "the score"},
      {"a score with a leading zero", with("score", "0123"), "the score"},
      {"a score past its limit", with("score", "1000000000"), "the score"},
      {"level 0", with("level", "0"), "the level"},
      {"level 11", with("level", "11"), "the level"},
      {"a level with a space", with("level", " 2"), "the level"},
      {"a position past 312", with("generator", "313" + words), "the generator"},
      {"a word of 15 digits", with("generator", "0" + words.substr(0, words.size() - 1)),
       "the generator"},
      {"a generator of zeros", with("generator", "0" + zeros), "the generator's state is empty"},
      {"a line added", good + "extra 1\n", "truncated"},
      // What play cannot make between moves: runs vanish as they form, and the piece placed
      // last left the queue.
      {"a run down a column", with("field", "111" + std::string(58, '.')), "a run of three"},
      {"a run across", with("field", "1.....1......1" + std::string(47, '.')), "a run of three"},
      {"a run with the wild tile", with("field", "171" + std::string(58, '.')), "a run of three"},
      {"three wild tiles", with("field", "777" + std::string(58, '.')), "a run of three"},
      {"a run of four", with("field", "." + std::string(4, '3') + std::string(56, '.')),
       "a run of three"},
      {"a placed piece of 0 after pieces", with("queue", "4 7 1 0"), "the placed piece"},
      {"the placed piece still current", with("queue", "4 7 1 4"), "the placed piece"},
      {"the placed piece still next", with("queue", "4 7 1 7"), "the placed piece"},
      {"the game line missing",
       good.substr(0, good.find("\ngame ") + 1) + good.substr(good.find("check ")), "its checksum"},
      {"a game state of another kind", with("game", "won"), "the game's state"},
      {"a name panel with a name of a control", with("game", "named 41014"), "the waiting name"},
      {"a name of 13 characters", with("game", "named " + std::string(26, '4')),
       "the waiting name"},
      {"a name panel without a score", records::FormatSavedGame([] {
         SavedGame s = EndedGame();
         s.Score = 0;
         return s;
       }()),
       "without a score"},
      {"an entry of 0", with("game", "over\nentry 0 41"), "a waiting entry"},
      {"an entry without a name", with("game", "over\nentry 12"), "a waiting entry"},
      {"an entry before the game line", with("pieces", "14\nentry 12 41"), "the generator"},
      {"entries filed without an entry", with("game", "over\nfiled 0123abcd"), "the mark"},
      {"a mark of 7 digits", with("game", "over\nentry 12 41\nfiled 0123abc"), "the mark"},
      {"a mark before its entries", with("game", "over\nfiled 0123abcd\nentry 12 41"), "the mark"},
      {"a mark in the second version",
       [&] {
         std::string text = with("game", "over\nentry 12 41\nfiled 0123abcd");
         text.replace(0, 16, "calvorin.game 2\n");
         text.erase(text.rfind("check "));
         char check[16];
         std::snprintf(check, sizeof check, "%08x", records::Crc32(text));
         return text + "check " + check + "\n";
       }(),
       "a line is out of place"},
  };
}

TEST(SavedGameFormat, TheLoaderRefusesAllButItsExactForm) {
  for (const RefusedFile& c : RefusedFiles()) {
    std::string why;
    EXPECT_FALSE(records::ParseSavedGame(Bytes(c.text), &why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}

// Every reason a kept game is refused for is said in the player's language: each is in every
// language's catalog, the loader's, the keeper's (a file that cannot be read) and the game's
// own check of a file that loads.
TEST(SavedGameFormat, EveryReasonForARefusalIsInEveryCatalog) {
  std::set<std::string> reasons;
  for (const RefusedFile& c : RefusedFiles()) {
    std::string why;
    records::ParseSavedGame(Bytes(c.text), &why);
    reasons.insert(why);
  }
  {
    records_test::TempDir dir;
    std::filesystem::create_directory(dir.Path(records::kSavedGameFile));  // read fails
    records::SavedGameKeeper keeper;
    ASSERT_EQ(keeper.Take(dir.Dir()), records::SavedGameKeeper::Claim::Taken);
    const std::string refused = keeper.Load().refused;
    ASSERT_FALSE(refused.empty());
    reasons.insert(refused);
  }
  for (auto change :
       {+[](SavedGame& s) { s.Level = 5; }, +[](SavedGame& s) { s.GeneratorWords.fill(0); }}) {
    SavedGame s = SomeGame();
    change(s);
    RecordingView host;
    game::Game g{host};
    std::string why;
    if (!screen::ResumeGame(g, s, &why)) reasons.insert(why);
  }
  ASSERT_GE(reasons.size(), 20u);
  std::istringstream languages(CALVORIN_LANGUAGES);
  for (std::string language; languages >> language;) {
    const auto catalog = platform::ReadCatalogFile(std::string(CALVORIN_LOCALE_DIR) + "/" +
                                                   language + "/LC_MESSAGES/calvorin.mo");
    for (const std::string& reason : reasons) {
      const auto found = catalog.find(reason);
      EXPECT_TRUE(found != catalog.end() && !found->second.empty() && found->second != reason)
          << language << ": \"" << reason << "\" is said in English";
    }
  }
}

// ---- One keeper a folder ----

TEST(SavedGameKeeper, ASecondKeeperOfTheFolderNeitherReadsNorWritesIt) {
  records_test::TempDir dir;
  records::SavedGameKeeper first, second;
  using Claim = records::SavedGameKeeper::Claim;
  ASSERT_EQ(first.Take(dir.Dir()), Claim::Taken);
  first.Keep(SomeGame());
  first.Flush();
  const std::string kept = records_test::ReadAll(dir.Path(records::kSavedGameFile));

  EXPECT_EQ(second.Take(dir.Dir()), Claim::HeldByAnotherCopy);
  EXPECT_FALSE(second.Load().game);
  SavedGame other = SomeGame();
  other.Score = 999;
  second.Keep(other);
  second.Forget();
  second.Flush();
  EXPECT_EQ(records_test::ReadAll(dir.Path(records::kSavedGameFile)), kept);
}

// The temporary files of writes cut short (a kill, a power cut) go when the folder is
// claimed: the game's own always, the table's only while no copy holds the records' lock.
TEST(SavedGameKeeper, TakingTheFolderRemovesWhatWritesCutShortLeft) {
  for (bool table_locked : {false, true}) {
    SCOPED_TRACE(table_locked ? "the table's lock held" : "the table's lock free");
    records_test::TempDir dir;
    const std::string game_tmp = ".calvorin.game.4242.0.tmp", table_tmp = ".caltop.txt.4242.3.tmp";
    for (const std::string& name : {game_tmp, table_tmp})
      records_test::WriteAll(dir.Path(name), "x");
    records_test::WriteAll(dir.Path("caltop.txt.tmp"), "the player's");
    std::optional<records::FolderLock> other_copy;
    if (table_locked) other_copy.emplace(dir.Dir());
    records::SavedGameKeeper keeper;
    ASSERT_EQ(keeper.Take(dir.Dir()), records::SavedGameKeeper::Claim::Taken);
    EXPECT_FALSE(std::filesystem::exists(dir.Path(game_tmp)));
    EXPECT_EQ(std::filesystem::exists(dir.Path(table_tmp)), table_locked);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("caltop.txt.tmp"))) << "not one of ours";
  }
}

// ---- The rules: exactly the same game after a reload ----

TEST(SavedGameRoundTrip, TheNextThirtyMovesAreThoseOfTheGameWithoutTheReload) {
  RecordingView host_a, host_b;
  game::Game a(host_a), b(host_b);
  for (game::Game* g : {&a, &b}) {
    g->ResetBoard();
    g->FillCellOrigin();
    g->state.Busy = false;
  }
  a.SeedRandom(2024);
  a.InitPieceQueue();
  a.StartNewGame();
  for (int i = 0; i < 8; ++i) PlayMove(a);
  ASSERT_TRUE(a.state.GameInProgress);

  // b was seeded otherwise: everything that matters comes from the file.
  b.SeedRandom(99);
  b.InitPieceQueue();
  const std::string file = records::FormatSavedGame(screen::SaveOf(a));
  const auto loaded = records::ParseSavedGame(Bytes(file));
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(screen::ResumeGame(b, *loaded));

  host_a.calls.clear();
  host_b.calls.clear();
  for (int move = 0; move < 30; ++move) {
    SCOPED_TRACE(testing::Message() << "move " << move + 1 << " after the reload");
    ASSERT_TRUE(a.state.GameInProgress) << "the game ran out before thirty moves";
    EXPECT_EQ(b.queue.CurrentPiece, a.queue.CurrentPiece);
    PlayMove(a);
    PlayMove(b);
    EXPECT_EQ(b.state.Score, a.state.Score);
    EXPECT_EQ(b.state.Level, a.state.Level);
    EXPECT_EQ(b.board.Board, a.board.Board);
  }
  EXPECT_GE(a.state.Level, 2) << "the moves pass a level";
  // Every tile, flash, clip and readout of the thirty moves, the computer's tiles among them.
  ASSERT_EQ(host_b.calls.size(), host_a.calls.size());
  for (std::size_t i = 0; i < host_a.calls.size(); ++i) {
    const RecordingView::Call &x = host_a.calls[i], &y = host_b.calls[i];
    ASSERT_TRUE(x.what == y.what && x.a == y.a && x.b == y.b && x.c == y.c && x.text == y.text)
        << "call " << i << ": " << x.what << " " << x.a << "," << x.b << "," << x.c
        << " without the reload, " << y.what << " " << y.a << "," << y.b << "," << y.c
        << " after it";
  }
  EXPECT_GT(host_a.Count("draw"), 60) << "the computer dropped tiles along the way";
}

TEST(SavedGameRoundTrip, TheGameComesToRestOnceAMoveHasPlayedOutWhole) {
  RecordingView host;
  game::Game g(host);
  g.ResetBoard();
  g.FillCellOrigin();
  g.SeedRandom(5);
  g.InitPieceQueue();
  g.state.Busy = false;
  g.StartNewGame();
  ASSERT_EQ(host.calls.back().what, "rest") << "after the new game's first tile";
  for (int move = 0; move < 12 && g.state.GameInProgress; ++move) {
    host.calls.clear();
    PlayMove(g);
    // Exactly once, after the last tile, clearing and score of the move.
    ASSERT_EQ(host.Count("rest"), 1);
    std::size_t rest = 0, last_change = 0;
    for (std::size_t i = 0; i < host.calls.size(); ++i) {
      const std::string& w = host.calls[i].what;
      if (w == "rest") rest = i;
      if (w == "draw" || w == "score" || w == "scroll") last_change = i;
    }
    EXPECT_GT(rest, last_change) << "move " << move + 1;
  }
}

// ---- The file through the program's start-up, its moves and the end of its games ----

class SavedGameWindow : public CommandsApp {
 protected:
  std::string FileText() const { return File(records::kSavedGameFile); }
  std::optional<SavedGame> Kept() {
    Form1->GameFile.Flush();
    return records::ParseSavedGame(Bytes(FileText()));
  }
  // The first free cell of the field, in column order.
  game::Slot FreeCell() const {
    for (int c = 1; c <= game::kColumns; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (Form1->Game.board.At(c, r) == game::EmptyCell) return {c, r};
    return {};
  }
  void PlaceAPiece() {
    const game::Slot s = FreeCell();
    ClickCell(s.col, s.row);
    Settle();
  }
  bool FieldEmpty() const {
    for (int c = 1; c <= game::kColumns; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (game::IsFieldSlot(c, r) && Form1->Game.board.At(c, r) != game::EmptyCell) return false;
    return true;
  }
};

TEST_F(SavedGameWindow, AGameLeftWithoutAQuestionIsShownAgainAtStartUpAndPlaysOn) {
  EXPECT_FALSE(FileExists(records::kSavedGameFile)) << "no game, no file";
  Key('P');
  Settle();
  for (int i = 0; i < 3; ++i) PlaceAPiece();
  ASSERT_TRUE(Kept());
  EXPECT_EQ(*Kept(), screen::SaveOf(Form1->Game)) << "the file holds the game as it stands";

  PlaceAPiece();
  ASSERT_EQ(Kept()->PlayerMoves, 4);
  const SavedGame left = *Kept();
  const std::string shown_score = "score " + std::to_string(Form1->Game.state.Score);

  // The program ends without a question (the object goes as a killed one would leave it),
  // and starts again.
  Fresh({1, 1, 1}, true);
  EXPECT_EQ(screen::SaveOf(Form1->Game), left);
  EXPECT_TRUE(Form1->Game.state.GameInProgress);
  EXPECT_FALSE(Form1->Game.state.Busy);
  EXPECT_FALSE(PanelShown());

  PlaceAPiece();
  EXPECT_EQ(Kept()->PlayerMoves, 5) << "the next move plays on and is kept";
  // Play asks, as for any game; Yes ends it and its file goes. The field's colours come from
  // the clock: a line the computer's tiles made would score, and a score that makes the empty
  // table would wait for its name first.
  Form1->Game.state.Score = 0;
  Key('P');
  Settle();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(PanelText(), "Game in progress...Abort?");
  Key(platform::VK_RETURN);
  Settle();
  Form1->GameFile.Flush();
  EXPECT_FALSE(FileExists(records::kSavedGameFile));
  EXPECT_FALSE(Form1->Game.state.GameInProgress);
}

TEST_F(SavedGameWindow, GameOverRemovesTheFile) {
  GameWithOneFreeCell({5, 9});
  ASSERT_TRUE(Kept()) << "the new game is kept from its first tile on";
  PlaceAPiece();
  ASSERT_FALSE(Form1->Game.state.GameInProgress);
  Form1->GameFile.Flush();
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(FileExists(records::kSavedGameFile));
}

// From Game Over on, the score waits in the file with the name field as typed: a program
// ended without last words (a kill) shows the name panel again at the next start, and Enter
// files the score once.
TEST_F(SavedGameWindow, AScoreWaitingForItsNameOutlivesTheProgramAndIsFiledOnce) {
  GameWithOneFreeCell({5, 9});
  Form1->Game.state.Score = 9;
  PlaceAPiece();
  ASSERT_TRUE(Form1->Edit1.Visible());
  auto kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ending, records::Ending::Named);
  EXPECT_EQ(kept->Score, 9);
  backend->Type(*Form1, "Zed");
  Settle();
  kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->PanelName, "Zed") << "each letter reaches the file";
  const records::SavedGame ended = *kept;

  Fresh({1, 1, 1}, true);  // no last words: as after kill -9 or a power cut
  ASSERT_TRUE(Form1->Edit1.Visible()) << "the name panel again";
  EXPECT_EQ(Form1->Edit1.Text(), "Zed");
  EXPECT_EQ(Form1->Game.state.Score, 9);
  EXPECT_FALSE(Form1->Game.state.GameInProgress);
  EXPECT_EQ(screen::SaveOf(Form1->Game).Cells, ended.Cells) << "over the field it ended on";
  Key(platform::VK_RETURN);
  Settle();
  EXPECT_FALSE(PanelShown());
  Form1->GameFile.Flush();
  EXPECT_FALSE(FileExists(records::kSavedGameFile)) << "filed: nothing waits";
  const records::HighScoreTable one = {{"Zed", "-", "-", "-", "-"}, {9, 0, 0, 0, 0}};
  EXPECT_EQ(records::LoadHighScores(dir.Dir()), one);
  Fresh({1, 1, 1}, true);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(records::LoadHighScores(dir.Dir()), one) << "filed once";
}

// A kill at any step of filing a score (just before the table's file is replaced, just after
// it, before the game's file changes) files it exactly once at the next start: the game's
// file marks its entries as being filed into a table of a given checksum before the table
// changes, and the next start finds them in the table or files them.
TEST_F(SavedGameWindow, AKillAtEveryStepOfFilingAScoreFilesItOnce) {
  const records::HighScoreTable old = {{"Old1", "Old2", "-", "-", "-"}, {50, 20, 0, 0, 0}};
  const records::HighScoreTable filed = {{"Old1", "Old2", "Zed", "-", "-"}, {50, 20, 9, 0, 0}};
  struct Files {
    std::string game, table;
  };
  std::map<std::string, Files> at;
  WriteFile(records::kHighScoreFile, records::FormatHighScores(old));
  LoadHighScores();
  GameWithOneFreeCell({5, 9});
  Form1->Game.state.Score = 9;
  PlaceAPiece();
  ASSERT_TRUE(Form1->Edit1.Visible());
  Form1->Edit1.SetText("Zed");
  program.FilingStep = [&](const char* step) {
    at[step] = {File(records::kSavedGameFile), File(records::kHighScoreFile)};
  };
  Key(platform::VK_RETURN);
  Settle();
  program.FilingStep = nullptr;
  ASSERT_EQ(at.size(), 2u);
  for (const auto& [step, files] : at) {
    SCOPED_TRACE(step);
    const auto kept = records::ParseSavedGame(Bytes(files.game));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Waiting, (std::vector<records::HighScoreEntry>{{9, "Zed"}}));
    EXPECT_TRUE(kept->Filed) << "marked before the table changes";
    EXPECT_EQ(files.table, records::FormatHighScores(std::string(step) == "marked" ? old : filed));
    // The kill: the files as that step left them, and a new start.
    platform::Application.Shutdown();
    WriteFile(records::kSavedGameFile, files.game);
    WriteFile(records::kHighScoreFile, files.table);
    Fresh({1, 1, 1}, true);
    EXPECT_EQ(File(records::kHighScoreFile), records::FormatHighScores(filed)) << "filed once";
    Form1->GameFile.Flush();
    EXPECT_FALSE(FileExists(records::kSavedGameFile)) << "nothing waits";
  }
}

// A score the records' lock kept from its table waits in the file too, and is filed at the
// next start; the game in progress and the score waiting share the file.
TEST_F(SavedGameWindow, AScoreWaitingForTheLockIsKeptAndFiledAtTheNextStart) {
  Key('P');
  Settle();
  {
    const std::lock_guard hold(SavingLock());
    program.UnsavedScores.push_back({40, "Ann"});
  }
  Form1->KeepRecords();
  auto kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ending, records::Ending::Playing);
  ASSERT_EQ(kept->Waiting.size(), 1u);
  Fresh({1, 1, 1}, true);
  EXPECT_TRUE(Form1->Game.state.GameInProgress);
  EXPECT_EQ(records::LoadHighScores(dir.Dir()).HighNames[0], "Ann");
  kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->Waiting.empty()) << "filed: no longer waiting";
}

// The end asked during a move (an end signal, the window's close: both a Quit in the queue)
// lets the move play out at once, without its pauses, and the finished move is kept before
// the event loop ends.
TEST_F(SavedGameWindow, AMoveUnderWayWhenTheEndIsAskedPlaysOutAtOnceAndIsKept) {
  Fresh({1, 1, 1});  // sound on: the move's pauses are long
  Key('P');
  Settle();
  const std::int32_t pieces = Form1->Game.state.PlayerMoves;
  const game::Slot s = FreeCell();
  ClickCell(s.col, s.row);
  backend->Quit();  // behind the click: read inside the move's first pause
  const std::uint64_t t0 = Now();
  platform::Application.Run();
  EXPECT_LT(Now() - t0, 150u) << "no pause waited once the end was asked";
  EXPECT_FALSE(Form1->Game.state.Busy) << "the move played out";
  const auto kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->PlayerMoves, pieces + 1) << "the finished move is in the file";
  EXPECT_EQ(*kept, screen::SaveOf(Form1->Game));
}

// The display goes away in the middle of a move that clears a line (the last words, said
// from a timer inside the move's first pause): the move is played out without the screen,
// and the file then holds the finished move, its points and its pieces, exactly as the move
// ends when it runs on.
TEST_F(SavedGameWindow, ALostDisplayDuringAClearingMovePlaysItOutAndKeepsIt) {
  Fresh({0, 1, 1});
  Key('P');
  Settle();
  game::Game& g = Form1->Game;
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r)
      if (game::IsFieldSlot(c, r)) g.board.At(c, r) = game::EmptyCell;
  g.board.At(5, 11) = g.board.At(5, 13) = g.queue.CurrentPiece;
  const SavedGame before = screen::SaveOf(g);
  std::optional<SavedGame> at_the_end;
  platform::TTimer display_gone;
  display_gone.SetInterval(50);
  display_gone.OnTimer = [&] {
    display_gone.SetEnabled(false);
    ASSERT_TRUE(g.state.Busy) << "inside the move";
    Form1->SaveWaitingScore();  // what a lost display's last words do
    at_the_end = Kept();
  };
  ClickCell(5, 9);
  display_gone.SetEnabled(true);
  Settle();
  ASSERT_TRUE(at_the_end) << "the last words were said";
  EXPECT_EQ(at_the_end->PlayerMoves, before.PlayerMoves + 1);
  EXPECT_GT(at_the_end->Score, before.Score) << "the line's points";
  EXPECT_EQ(at_the_end->Cells[records::kSavedCells / 2], records::kFreeCell) << "the line cleared";
  EXPECT_EQ(*at_the_end, screen::SaveOf(g)) << "as the move ended on screen";
}

// Another copy holds the records' lock: Enter writes nothing and says so once, the score
// waits in the file beside the next game, and the window tries again until the lock is free.
TEST_F(SavedGameWindow, AScoreBehindAnotherCopysLockWaitsAndIsFiledOnceItIsFree) {
  GameWithOneFreeCell({5, 9});
  Form1->Game.state.Score = 9;
  PlaceAPiece();
  ASSERT_TRUE(Form1->Edit1.Visible());
  Form1->Edit1.SetText("Ann");
  std::optional<records::FolderLock> other_copy(std::in_place, dir.Dir());
  ASSERT_TRUE(other_copy->Held());
  testing::internal::CaptureStderr();
  Key(platform::VK_RETURN);
  Settle();
  Key('P');
  Settle();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("the score waits"), std::string::npos) << said;
  EXPECT_FALSE(FileExists(records::kHighScoreFile)) << "nothing written without the lock";
  auto kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ending, records::Ending::Playing);
  EXPECT_EQ(kept->Waiting, (std::vector<records::HighScoreEntry>{{9, "Ann"}}));
  // Five seconds of tries (one every 200 ms) while the other copy holds on: the game's file
  // already holds what waits, and is not written again.
  Form1->GameFile.Flush();
  const std::size_t writes = Form1->GameFile.Writes();
  const std::string before = FileText();
  RunFor(5000);
  Form1->GameFile.Flush();
  EXPECT_EQ(Form1->GameFile.Writes(), writes) << "no write without a change";
  EXPECT_EQ(FileText(), before);
  other_copy.reset();
  RunFor(500);
  EXPECT_EQ(records::LoadHighScores(dir.Dir()).HighNames[0], "Ann");
  kept = Kept();
  ASSERT_TRUE(kept) << "the game in progress stays kept";
  EXPECT_EQ(kept->ending, records::Ending::Playing);
  EXPECT_TRUE(kept->Waiting.empty());
}

// A table's save that fails (another program holds the file, the folder is gone: here a file
// stands where the table's folder should be) says so once on the terminal and, for as long
// as the score waits, on screen; the window tries again every two seconds between moves, and
// the entry is written once it can be, once.
TEST_F(SavedGameWindow, AFailedTableSaveIsTriedAgainUntilItGoesThroughAndSaidOnScreenMeanwhile) {
  const std::string table_dir = dir.Dir() + "blocked/";
  WriteFile("blocked", "");
  UseFolder(table_dir);
  GameWithOneFreeCell({5, 9});
  Form1->Game.state.Score = 9;
  PlaceAPiece();
  ASSERT_TRUE(Form1->Edit1.Visible());
  Form1->Edit1.SetText("Ann");
  testing::internal::CaptureStderr();
  Key(platform::VK_RETURN);
  Settle();
  EXPECT_TRUE(Form1->Label2.Visible()) << "said on screen";
  EXPECT_EQ(Form1->Label2.Caption(), "The score is not saved yet: the game keeps trying");
  Key('P');  // a new game goes on beneath the line
  Settle();
  RunFor(10000);
  const std::string said = testing::internal::GetCapturedStderr();
  // (The name entered is kept in the preferences beside the table, which fail the same way.)
  std::size_t lines = 0;
  for (auto at = said.find("caltop.txt"); at != std::string::npos;
       at = said.find("caltop.txt", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << "said once: " << said;
  EXPECT_TRUE(Form1->Label2.Visible()) << "for as long as the score waits";
  auto kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Waiting, (std::vector<records::HighScoreEntry>{{9, "Ann"}}));

  // The other program lets go.
  std::filesystem::remove(dir.Path("blocked"));
  std::filesystem::create_directory(dir.Path("blocked"));
  RunFor(2500);
  EXPECT_EQ(records::LoadHighScores(table_dir),
            (records::HighScoreTable{{"Ann", "-", "-", "-", "-"}, {9, 0, 0, 0, 0}}));
  EXPECT_FALSE(Form1->Label2.Visible()) << "nothing waits any more";
  kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->Waiting.empty());
  RunFor(5000);
  EXPECT_EQ(records::LoadHighScores(table_dir).HighScores[1], 0) << "filed once";
}

TEST_F(SavedGameWindow, AFileThatCannotBeAGameIsMovedAsideWithOneLineAndTheFieldStartsEmpty) {
  const std::string good = records::FormatSavedGame(SomeGame());
  auto formatted = [](auto change) {
    SavedGame s = SomeGame();
    change(s);
    return records::FormatSavedGame(s);
  };
  std::string flipped = good;
  flipped[good.find("score ") + 6] ^= 0x04;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, 700)},
      {"a flipped byte", flipped},
      {"another version", "calvorin.game 4\n" + good.substr(16)},
      {"a cell out of range", formatted([](SavedGame& s) { s.Cells[30] = 9; })},
      {"a queue colour out of range", formatted([](SavedGame& s) { s.NextPiece = 8; })},
      {"level 11", formatted([](SavedGame& s) { s.Level = 11; })},
      {"level 5 after 14 pieces", formatted([](SavedGame& s) { s.Level = 5; })},
      {"a run of three", formatted([](SavedGame& s) { s.Cells[1] = s.Cells[2] = s.Cells[0]; })},
      {"a placed piece of 0 after pieces", formatted([](SavedGame& s) { s.PlacedPiece = 0; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(records::kSavedGameFile, c.bytes);
    testing::internal::CaptureStderr();
    Fresh({1, 1, 1}, true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(dir.Dir() + records::kSavedGameFile), std::string::npos) << said;
    EXPECT_FALSE(FileExists(records::kSavedGameFile));
    EXPECT_EQ(File(records::kSavedGameAside), c.bytes) << "kept aside as it was";
    EXPECT_TRUE(FieldEmpty());
    EXPECT_FALSE(Form1->Game.state.GameInProgress);
    EXPECT_EQ(Form1->Game.state.Score, 0);
  }
  // The good file next to a refused one: it plays on, and the one set aside stays.
  WriteFile(records::kSavedGameFile, good);
  Fresh({1, 1, 1}, true);
  EXPECT_TRUE(Form1->Game.state.GameInProgress);
  EXPECT_EQ(Form1->Game.state.Score, 123);
  EXPECT_TRUE(FileExists(records::kSavedGameAside));
}

// A kill during a write of the preferences (or any record) leaves its temporary file; the
// next start removes it, its writer being gone.
TEST_F(SavedGameWindow, TheNextStartRemovesTheTemporaryFilesOfAKilledWriter) {
  const std::string left = ".calvorin.prefs.2147483645.7.tmp";
  WriteFile(left.c_str(), "clear_view=1\n");
  Fresh({1, 1, 1}, true);
  EXPECT_FALSE(FileExists(left.c_str()));
}

// The last words (the deadline's, on the signal watcher's thread) run again and again while
// the main thread takes the game's file over from a copy that has just ended: they share no
// data unlocked, which the ThreadSanitizer build checks, and the game ends up kept.
TEST_F(SavedGameWindow, TheLastWordsOnAnotherThreadMeetTheTakeoverWithoutARace) {
  platform::Application.Shutdown();
  std::optional<records::SavedGameKeeper> other_copy(std::in_place);
  ASSERT_EQ(other_copy->Take(dir.Dir()), records::SavedGameKeeper::Claim::Taken);
  testing::internal::CaptureStderr();
  Fresh({1, 1, 1}, true);
  Key('P');
  Settle();
  PlaceAPiece();
  other_copy.reset();
  std::atomic<bool> stop{false};
  std::thread watcher([&] {
    while (!stop) Form1->SaveWaitingScore();
  });
  PlaceAPiece();  // the takeover
  PlaceAPiece();
  stop = true;
  watcher.join();
  testing::internal::GetCapturedStderr();
  Form1->GameFile.Flush();
  ASSERT_TRUE(Form1->GameFile.Claimed());
  const auto kept = Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, screen::SaveOf(Form1->Game));
}

// Copy 1 holds a game and is killed (its keeper goes as a kill leaves it); copy 2, playing a
// game of its own, takes the folder over at its next move: copy 1's game is set aside as
// calvorin.game.1 with one line, never replaced, and a start with no game in play (copy 2's
// ended) plays it on. Copy 1's name panel goes aside the same way, never filed under the
// name its field held.
TEST_F(SavedGameWindow, AKilledCopysGameIsSetAsideAndPlayedOnAtAStartWithNoneInPlay) {
  for (bool panel : {false, true}) {
    SCOPED_TRACE(panel ? "copy 1 at its name panel" : "copy 1 in a game");
    platform::Application.Shutdown();
    std::filesystem::remove(dir.Path("calvorin.game.1"));
    SavedGame first = SomeGame();
    if (panel) first = EndedGame();
    WriteFile(records::kSavedGameFile, records::FormatSavedGame(first));
    std::optional<records::SavedGameKeeper> copy1(std::in_place);
    ASSERT_EQ(copy1->Take(dir.Dir()), records::SavedGameKeeper::Claim::Taken);
    testing::internal::CaptureStderr();
    Fresh({1, 1, 1}, true);
    Key('P');
    Settle();
    PlaceAPiece();
    copy1.reset();  // kill -9
    PlaceAPiece();
    Settle();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("set aside as " + dir.Dir() + "calvorin.game.1"), std::string::npos)
        << said;
    Form1->GameFile.Flush();
    SavedGame aside = first;
    aside.Waiting.clear();
    EXPECT_EQ(File("calvorin.game.1"), records::FormatSavedGame(aside)) << "set aside whole";
    const auto kept = Kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->PlayerMoves, 2) << "copy 2 keeps its own game";
    if (panel) {
      EXPECT_EQ(records::LoadHighScores(dir.Dir()).HighNames[0], "Ann")
          << "the entries copy 1 left are filed; its panel's score is not";
      EXPECT_EQ(records::LoadHighScores(dir.Dir()).HighScores[3], 0);
    }
    // Copy 2's game is given up (Play, then Yes): nothing in play at the next start.
    Form1->Game.state.Score = 0;
    Key('P');
    Settle();
    Key(platform::VK_RETURN);
    Settle();
    Form1->GameFile.Flush();
    ASSERT_FALSE(FileExists(records::kSavedGameFile));
    testing::internal::CaptureStderr();
    Fresh({1, 1, 1}, true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Form1->Game.state.Score, first.Score) << "the game set aside is played on";
    EXPECT_EQ(Form1->Edit1.Visible(), panel);
    Form1->GameFile.Flush();
    EXPECT_FALSE(FileExists("calvorin.game.1"));
    const auto again = Kept();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Score, first.Score);
    EXPECT_EQ(again->PlayerMoves, first.PlayerMoves);
  }
}

// A folder whose game cannot be taken (read-only; here its lock cannot be made, a folder
// standing in its place): the game and the name panel it keeps are shown and played as
// usual, the line says that they cannot be kept, and the file is never written.
TEST_F(SavedGameWindow, AFolderThatCannotBeWrittenShowsWhatWaitsAndSaysItCannotBeKept) {
  for (bool panel : {false, true}) {
    SCOPED_TRACE(panel ? "a name panel waiting" : "a game in progress");
    platform::Application.Shutdown();
    std::filesystem::remove(dir.Path(records::kSavedGameLock));
    std::filesystem::create_directory(dir.Path(records::kSavedGameLock));
    const std::string text = records::FormatSavedGame(panel ? EndedGame() : SomeGame());
    WriteFile(records::kSavedGameFile, text);
    testing::internal::CaptureStderr();
    Fresh({1, 1, 1}, true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the game and the scores kept there are shown and played as usual, but "
                        "cannot be kept"),
              std::string::npos)
        << said;
    EXPECT_EQ(Form1->Game.state.Score, 123);
    EXPECT_EQ(Form1->Edit1.Visible(), panel);
    EXPECT_EQ(Form1->Game.state.GameInProgress, !panel);
    if (!panel) PlaceAPiece();
    Settle();
    EXPECT_EQ(File(records::kSavedGameFile), text) << "never written";
    platform::Application.Shutdown();
    std::filesystem::remove(dir.Path(records::kSavedGameLock));
  }
}

// A second copy says in one line that it keeps nothing, and once on screen at its first move;
// once the first copy has ended, its next move claims the file and keeps its game.
TEST_F(SavedGameWindow, ASecondCopySaysItKeepsNothingAndTakesOverOnceTheFirstHasEnded) {
  platform::Application.Shutdown();  // the copy of the fixture lets go of the folder
  WriteFile(records::kSavedGameFile, records::FormatSavedGame(SomeGame()));
  std::optional<records::SavedGameKeeper> other_copy(std::in_place);
  ASSERT_EQ(other_copy->Take(dir.Dir()), records::SavedGameKeeper::Claim::Taken);
  testing::internal::CaptureStderr();
  Fresh({1, 1, 1}, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "calvorin: This game is not kept: another Calvorin is running\n");
  EXPECT_TRUE(FieldEmpty());
  EXPECT_FALSE(Form1->Game.state.GameInProgress);

  // It plays a game of its own: the first copy's file stays as it was, and the first move
  // says for a while that the game is not kept, once.
  Key('P');
  Settle();
  EXPECT_FALSE(Form1->Label2.Visible()) << "said at the first move, not at the new game";
  const game::Slot first = FreeCell();
  ClickCell(first.col, first.row);
  RunFor(1000);  // the move played out
  ASSERT_TRUE(Form1->Label2.Visible());
  EXPECT_EQ(Form1->Label2.Caption(), "This game is not kept: another Calvorin is running");
  EXPECT_FALSE(PanelShown()) << "no question to answer";
  RunFor(4000);
  EXPECT_FALSE(Form1->Label2.Visible());
  PlaceAPiece();
  EXPECT_FALSE(Form1->Label2.Visible()) << "said once";
  Form1->GameFile.Flush();
  EXPECT_EQ(FileText(), records::FormatSavedGame(SomeGame()));

  // The first copy ends: the next move keeps this copy's game.
  other_copy.reset();
  PlaceAPiece();
  Settle();
  Form1->GameFile.Flush();
  const auto kept = records::ParseSavedGame(Bytes(FileText()));
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, screen::SaveOf(Form1->Game));
  EXPECT_EQ(kept->PlayerMoves, 3);
}

}  // namespace
