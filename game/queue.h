// The player's piece queue and the computer's batch of tiles.
#pragma once

namespace game {

// Fills the queue with three distinct colours 1..7. Once per run, at start-up.
void InitPieceQueue();
// After a placement: the placed colour becomes PlacedPiece, the queue moves on by one and
// a new third colour is drawn that differs from the two ahead of it.
void AdvancePieceQueue();
// Drops (Level + 1) / 2 random tiles on random free cells, one every 100 ms, and stops
// early when the field is full. Looks for no lines; the caller does.
void AddComputerTiles();

}  // namespace game
