// SPDX-License-Identifier: GPL-3.0-or-later
// Between the game and its file: a game in progress as records::SavedGame, and back.
// Includes no window, so the saved game's fuzz target runs it as it is.
#pragma once

#include <string>

#include "game/game.h"
#include "records/saved_game.h"

namespace screen {

// The game as its file keeps it: the field's cells in column order, the queue, the values and
// the generator; Playing or Over, with nothing waiting.
records::SavedGame SaveOf(const game::Game& g);

// Puts a saved game into g: a game in progress between moves (GameInProgress set, Busy left
// as it is), or an ended one as it ended (GameInProgress clear). False, changing nothing, when it
// cannot be one (why, when given, says which): a level that is not the one its pieces reach, or a
// state the generator cannot be in.
bool ResumeGame(game::Game& g, const records::SavedGame& saved, std::string* why = nullptr);

}  // namespace screen
