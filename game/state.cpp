// The program-wide game values.
#include "game/state.h"

namespace game {

GameState state;
PieceQueue queue;

}  // namespace game
