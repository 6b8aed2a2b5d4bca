// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the game in progress: score, level, counters, the two flags that guard
// the handlers, and the piece queue.
#pragma once

#include <cstdint>

namespace game {

struct GameState {
  std::int32_t Score = 0;
  std::int32_t Level = 1;
  std::int32_t PlayerMoves = 0;
  std::int32_t ClearedCount = 0;  // tiles removed by the last clearing pass
  // While set, board clicks, the keys and the main buttons' releases return at once.
  bool Busy = true;
  bool GameInProgress = false;
};

// The player's next three colours, pairwise distinct once filled, and the one placed last.
struct PieceQueue {
  std::uint8_t CurrentPiece = 0;
  std::uint8_t NextPiece = 0;
  std::uint8_t ThirdPiece = 0;
  std::uint8_t PlacedPiece = 0;
};

}  // namespace game
