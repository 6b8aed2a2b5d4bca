// SPDX-License-Identifier: GPL-3.0-or-later
// One game of Calvorin: the field, the marks, the piece queue, the game values and the
// generator, with the rules that change them.
//
// The main window holds the program's one instance; a test makes a fresh one. The rules
// reach the screen only through the host (game/view.h), and each sequence reads as
// straight-line rules with pauses: the host keeps its event loop running inside every
// pause, so Busy, set for the whole sequence, is what keeps board clicks and game commands
// out of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "game/board.h"
#include "game/state.h"
#include "game/view.h"

namespace game {

// The level reached after a number of placed pieces (1..10).
std::int32_t LevelFor(std::int32_t player_moves);
// The bonus points for the tiles the player's piece cleared at once (0 below four).
std::int32_t BonusFor(std::int32_t cleared);

// The generator's whole state: its 312 words and how many of them it has used since they were
// last renewed (0..312). Restored, the generator draws from there exactly what it would have.
struct GeneratorState {
  std::array<std::uint64_t, 312> words{};
  std::uint32_t position = 0;
  bool operator==(const GeneratorState&) const = default;
};

class Game {
 public:
  // A game whose host is view. Everything starts zeroed: the owner resets the field, fills
  // the cells' origins and seeds the generator in its own order.
  explicit Game(View& view) : view_(&view) {}

  BoardState board;
  GameState state;
  PieceQueue queue;

  // ---- The field (game/board.cpp) ----

  // Every slot outside the field becomes NoCell, every field cell EmptyCell. Draws nothing.
  void ResetBoard();
  // Fills CellOrigin: x = 51 * col + 234, y = 29 * row + 15, for all 153 slots.
  void FillCellOrigin();
  // True when no cell is free.
  bool BoardFull() const;
  // Draws the empty-cell picture at every slot that is not NoCell, column by column.
  void DrawEmptyBoard();
  // Draws every cell as it stands, column by column: its tile, or the empty-cell picture.
  void DrawBoard();
  // The free cell whose picture's middle (origin + (30, 25)) lies within 28 pixels of the
  // board-picture position (X, Y); none on an occupied cell, between cells or off the field.
  std::optional<Slot> FreeCellAt(int X, int Y) const;

  // ---- Runs of three or more (game/lines.cpp) ----

  // Rewrites MarkGrid from Board: 255 on every cell of a run of three or more cells of one
  // axis line that all match one colour (the wild tile matches every colour).
  void FindLines();
  // Flashes the marked tiles, removes them, sets ClearedCount and adds it to Score. Always
  // pauses 100 ms; 130 ms more when something went and sound is on.
  void ClearMarked();

  // ---- The piece queue and the computer's tiles (game/queue.cpp) ----

  // Restarts the generator; the main window seeds it from the clock, tests with a constant.
  void SeedRandom(std::uint64_t seed) { generator_.seed(seed); }
  // Its state, to keep a game whose file is read back in a later run.
  GeneratorState Generator() const;
  // Puts the generator in a kept state. False, changing nothing, for a state it cannot be in:
  // a position past 312, or words that are all zero but one (it would draw zeros forever).
  bool SetGenerator(const GeneratorState& state);
  // A uniform random integer in 0..n-1 (n >= 1).
  int R(int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator_); }
  // Fills the queue with three distinct colours 1..7. Once per run, at start-up.
  void InitPieceQueue();
  // After a placement: the placed colour becomes PlacedPiece, the queue moves on by one and
  // a new third colour is drawn that differs from the two ahead of it.
  void AdvancePieceQueue();
  // Drops (Level + 1) / 2 random tiles on random free cells, one every 100 ms, and stops
  // early when the field is full. Looks for no lines; the caller does.
  void AddComputerTiles();

  // ---- The course of a game (game/moves.cpp) ----

  // A click on the board picture at (X, Y), board-picture coordinates: places CurrentPiece
  // on the free cell there and plays the move out. Ignored while Busy, without a game or on
  // a full field.
  void PlayerMove(int X, int Y);
  // Starts a game: an empty field, score 0, level 1 and the computer's first tile.
  void StartNewGame();
  // Yes on the abort question: the game ends with the field and score as they are.
  void AbortGame();
  // The end-of-game message, asking for a name when the score enters the table.
  void AnnounceGameOver();

 private:
  bool MarkedTile(int col, int row) const;
  void FindAndClearLines();
  void AwardBonus(std::int32_t cleared);
  void EndGame();

  View* view_;
  // One generator for the whole game: 64-bit Mersenne Twister, unbiased bounded draws.
  std::mt19937_64 generator_;
};

}  // namespace game
