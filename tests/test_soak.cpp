// SPDX-License-Identifier: GPL-3.0-or-later
// A monkey plays whole games headless on the virtual clock: random clicks on cells, between
// cells, on the buttons and the panel, random keys of the game's key set, names typed into
// the name field and options switched on the settings screen, often several at once so that
// they land inside each other's pauses. After every step the program's state must still
// make sense.
//
// `make test` plays a few hundred games; CALVORIN_SOAK_GAMES=N plays N (`make soak`).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "commands_app.h"
#include "platform/keys.h"
#include "records/highscores.h"

namespace {

int GamesToPlay() {
  if (const char* n = std::getenv("CALVORIN_SOAK_GAMES")) return std::max(1, std::atoi(n));
#if defined(__SANITIZE_ADDRESS__)
  return 40;  // the sanitizers run the same paths, several times slower
#else
  return 300;
#endif
}

class Soak : public CommandsApp {
 protected:
  // One random thing a player could do.
  void RandomEvent() {
    const int roll = Pick(100);
    if (Form1->Edit1.Focused() && roll < 30) {
      TypeName();
    } else if (Form2->Visible() && roll < 60) {
      SettingsEvent();
    } else if (roll < 70) {
      ClickFreeCell();
    } else if (roll < 76) {
      // Anywhere in the play area: between cells, on the panel, on the strip.
      const int x = program.OriginX + Pick(800), y = program.OriginY + Pick(600);
      backend->MouseDown(*Form1, x, y,
                         Pick(5) ? platform::MouseButton::Left : platform::MouseButton::Right);
      backend->MouseUp(*Form1, x, y);
    } else if (roll < 86) {
      ClickButton();
    } else {
      RandomKey();
    }
  }

  void ClickFreeCell() {
    int free_cells = 0;
    for (std::uint8_t code : Form1->Game.board.Board) free_cells += code == game::EmptyCell;
    if (free_cells == 0) return;
    int n = Pick(free_cells);
    for (int c = 1; c <= game::kColumns; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (Form1->Game.board.At(c, r) == game::EmptyCell && n-- == 0) ClickCell(c, r);
  }

  void ClickButton() {
    platform::TControl* const buttons[] = {&Form1->bplay,   &Form1->bhelp, &Form1->btune,
                                           &Form1->butonok, &Form1->yes,   &Form1->nope,
                                           &Form1->bexit};
    platform::TControl& b = *buttons[Pick(std::size(buttons))];
    if (&b == &Form1->bexit && WouldQuit()) return;
    if (!b.Visible()) return;
    Press(b);
    // Sometimes the release comes elsewhere, after time has passed.
    if (Pick(4) == 0) {
      RunFor(Pick(300));
      ReleaseAt(*Form1, 5, 5);
    } else {
      Release(b);
    }
  }

  void RandomKey() {
    const int keys[] = {platform::VK_ESCAPE, 'X', 'S', 'H', 'P', platform::VK_RETURN,
                        platform::VK_SPACE,  'T', 'A', 'N'};
    const int key = keys[Pick(std::size(keys))];
    if ((key == platform::VK_ESCAPE || key == 'X') && WouldQuit()) return;
    Key(key, Pick(8) == 0);
  }

  // Exit with no game and no panel ends the program; the monkey stays in.
  bool WouldQuit() const { return !Form1->Game.state.GameInProgress && !Form1->mesaj.Visible(); }

  void TypeName() {
    static const char* const pieces[] = {"Ann", " ", "é", "Zoë", "Ω", "😀", "x", "12345"};
    if (Pick(3) == 0) {
      Key(platform::VK_BACK);
    } else if (Pick(3) == 0) {
      Key(platform::VK_RETURN);
    } else {
      backend->Type(*Form1, pieces[Pick(std::size(pieces))]);
    }
  }

  void SettingsEvent() {
    platform::TControl* const controls[] = {&Form2->Image4, &Form2->Image5, &Form2->Image6,
                                            &Form2->Image2, &Form2->Label9};
    Click(*controls[Pick(std::size(controls))]);
  }

  // The program seeds itself from the clock; the soak plays the same games on every run.
  void Reseed() {
    Form1->Game.SeedRandom(rng_());
    Form1->Game.InitPieceQueue();
    Form1->DrawPreview();
  }

  // ---- what must hold after every event ----

  void CheckInvariants() {
    using namespace game;
    const BoardState& board = Form1->Game.board;
    const PieceQueue& queue = Form1->Game.queue;
    const GameState& state = Form1->Game.state;
    for (int i = 0; i < kSlots; ++i) {
      const std::uint8_t code = board.Board[i];
      ASSERT_TRUE(code == NoCell || code == EmptyCell || (code >= 1 && code <= 7))
          << "slot " << i << " holds " << int(code);
      ASSERT_EQ(code == NoCell, field_[i] == NoCell) << "slot " << i << " changed its kind";
    }
    ASSERT_NE(queue.CurrentPiece, queue.NextPiece);
    ASSERT_NE(queue.CurrentPiece, queue.ThirdPiece);
    ASSERT_NE(queue.NextPiece, queue.ThirdPiece);
    ASSERT_GE(state.Level, 1);
    ASSERT_LE(state.Level, 10);

    const bool new_game = state.GameInProgress && (!in_game_ || state.PlayerMoves < moves_);
    if (new_game) {
      score_ = state.Score;
      level_ = state.Level;
    } else if (state.GameInProgress) {
      ASSERT_GE(state.Score, score_) << "the score fell within a game";
      ASSERT_GE(state.Level, level_) << "the level fell within a game";
    }
    if (in_game_ && !state.GameInProgress) ++games_;
    in_game_ = state.GameInProgress;
    moves_ = state.PlayerMoves;
    score_ = state.Score;
    level_ = state.Level;

    const auto& scores = program.highscores.HighScores;
    for (int i = 1; i < 5; ++i) ASSERT_GE(scores[i - 1], scores[i]) << "the table is not sorted";
    if (FileExists(records::kHighScoreFile)) {
      const std::string bytes = File(records::kHighScoreFile);
      ASSERT_TRUE(records::ParseHighScores(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
          << "the saved table does not load";
    }
  }

  int Pick(std::size_t n) {
    return int(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_));
  }

  std::mt19937 rng_{20261216};
  std::array<std::uint8_t, game::kSlots> field_{};
  bool in_game_ = false;
  std::int32_t moves_ = 0, score_ = 0, level_ = 1;
  int games_ = 0;
};

}  // namespace

TEST_F(Soak, MonkeyPlaysWholeGames) {
  Reseed();
  field_ = Form1->Game.board.Board;
  const int games = GamesToPlay();
  const auto start = std::chrono::steady_clock::now();
  long events = 0;
  int restarts = 0;
  while (games_ < games) {
    ASSERT_LT(events, 400L * games + 10000) << "games stopped ending";
    // Two or three actions are posted at once most of the time, so that the later ones are
    // handled inside the pauses of the first: in a move, a release's wait, the farewell, a
    // panel's answer.
    const int actions = Pick(4) ? 2 + Pick(2) : 1;
    for (int i = 0; i < actions; ++i) RandomEvent();
    events += actions;
    // Often the next step comes while the last one is still playing out.
    RunFor(Pick(4) ? Pick(400) : 0);
    ASSERT_NO_FATAL_FAILURE(CheckInvariants()) << "after event " << events;
    if (platform::Application.Terminated()) {
      // An exit posted together with the move that ended a game, or with an answer that
      // closed the panel, finds no game and no panel by the time it is handled, and acts:
      // the program closes, and the player starts it again.
      ++restarts;
      Fresh(program.options, true);
      Reseed();
      field_ = Form1->Game.board.Board;
      in_game_ = false;
    }
    if (events % 16 == 0) {
      Settle();
      ASSERT_FALSE(Form1->Game.state.Busy) << "Busy is still set with nothing going on";
      ASSERT_NO_FATAL_FAILURE(CheckInvariants());
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %d games, %ld events (up to three posted at once), %d restarts in %.1f s: %.1f "
      "games per second\n",
      games_, events, restarts, seconds, games_ / seconds);
}
