// The course of a game: a new game, the player's move, levels, bonuses, the computer's
// answer, the end and the abort.
#pragma once

#include <cstdint>

namespace game {

// The level reached after a number of placed pieces (1..10).
std::int32_t LevelFor(std::int32_t player_moves);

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

}  // namespace game
