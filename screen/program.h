// What both windows share, one program-wide instance: where the program keeps its files,
// where the play area lies, the options and the high-score table, and how a browser starts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/browser.h"
#include "records/highscores.h"
#include "records/options.h"

struct ProgramState {
  std::string ProgramDir;                 // the executable's folder, with a trailing separator
  std::int32_t OriginX = 0, OriginY = 0;  // window position of the play area's top-left
  records::OptionFlags options;           // all off until the main window reads the file
  records::HighScoreTable highscores;
  platform::Spawner Spawn = platform::SpawnDetached;  // tests put a recorder here
};

extern ProgramState program;

inline constexpr int kPlayWidth = 800, kPlayHeight = 600;

// The options as the game reads them: any byte other than 0 is on.
inline bool SoundOn() {
  return program.options.SoundOn != 0;
}

// Writes the options file beside the program; a failed write goes unnoticed.
void SaveOptions();
// Reads the high-score file beside the program into the shared table.
void LoadHighScores();
