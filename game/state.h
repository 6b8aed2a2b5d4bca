// The values of the game in progress: score, level, counters and the two flags that guard
// the handlers. One program-wide instance, `state`.
#pragma once

#include <cstdint>

namespace game {

struct GameState {
  std::int32_t Score = 0;
  std::int32_t Level = 1;
  std::int32_t PlayerMoves = 0;
  std::int32_t ClearedCount = 0;
  // While set, board clicks, the keys and the main buttons' releases return at once.
  bool Busy = true;
  bool GameInProgress = false;
};

extern GameState state;

}  // namespace game
