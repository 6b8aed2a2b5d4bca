// SPDX-License-Identifier: GPL-3.0-or-later
// The piece queue and the computer's tiles.
#include <algorithm>
#include <sstream>

#include "game/game.h"

namespace game {

// The engine's own text form is the only way into its state: its words, then its position.
GeneratorState Game::Generator() const {
  std::stringstream text;
  text << generator_;
  GeneratorState state;
  for (std::uint64_t& word : state.words) text >> word;
  text >> state.position;
  return state;
}

bool Game::SetGenerator(const GeneratorState& state) {
  const auto nonzero =
      std::count_if(state.words.begin(), state.words.end(), [](std::uint64_t w) { return w != 0; });
  if (state.position > state.words.size() || nonzero < 2) return false;
  std::stringstream text;
  for (std::uint64_t word : state.words) text << word << ' ';
  text << state.position;
  std::mt19937_64 restored;
  text >> restored;
  if (text.fail()) return false;
  generator_ = restored;
  return true;
}

void Game::InitPieceQueue() {
  do {
    queue.CurrentPiece = std::uint8_t(R(7) + 1);
    queue.NextPiece = std::uint8_t(R(7) + 1);
    queue.ThirdPiece = std::uint8_t(R(7) + 1);
  } while (queue.CurrentPiece == queue.NextPiece || queue.CurrentPiece == queue.ThirdPiece ||
           queue.NextPiece == queue.ThirdPiece);
}

void Game::AdvancePieceQueue() {
  queue.PlacedPiece = queue.CurrentPiece;
  queue.CurrentPiece = queue.NextPiece;
  queue.NextPiece = queue.ThirdPiece;
  do {
    queue.ThirdPiece = std::uint8_t(R(7) + 1);
  } while (queue.ThirdPiece == queue.NextPiece || queue.ThirdPiece == queue.CurrentPiece);
}

namespace {

// The clip for a tile, by how many tiles of the batch are still to come, this one included.
Clip BatchClip(int remaining) {
  return remaining >= 5 ? Clip::h3 : remaining >= 3 ? Clip::h4 : Clip::h5;
}

}  // namespace

void Game::AddComputerTiles() {
  // All five colours are drawn every time, used or not: the sequence of draws is part of
  // the game's character. Even levels never drop the wild tile.
  std::uint8_t colour[6] = {};
  for (int i = 1; i <= 5; ++i) colour[i] = std::uint8_t(state.Level % 2 != 0 ? R(7) + 1 : R(6) + 1);

  int remaining = (state.Level + 1) / 2;
  do {
    const int col = R(kColumns) + 1;
    const int row = R(kRows) + 1;
    if (board.At(col, row) == EmptyCell) {
      // The first tile takes colour slot n, the last slot 1. Past level 10 a batch would be
      // larger than the five slots; its first tiles share the fifth.
      const std::uint8_t code = colour[std::min(remaining, 5)];
      const Point p = board.Origin(col, row);
      view_->DrawCellPicture(code, false, p.x, p.y);
      if (view_->SoundOn()) view_->PlayClip(BatchClip(remaining));
      board.At(col, row) = code;
      --remaining;
      view_->Pause(100);
      view_->ProcessMessages();
    }
  } while (remaining > 0 && !BoardFull());
}

}  // namespace game
