// The program-wide game values.
#include "game/state.h"

namespace game {

GameState state;

}  // namespace game
