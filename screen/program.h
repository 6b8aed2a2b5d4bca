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
  std::string OptionsDir;                 // where calvorin.ini lives, with a trailing separator
  std::string ScoresDir;                  // where caltop.txt lives, with a trailing separator
  std::string HelpPage;                   // the help page's path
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

// Finds the program's files for the executable at exe. A copy that `make install` or the
// package laid out has the marker file kInstalledMarker in its data folder (the build's
// CALVORIN_DATA_FROM_PROGRAM, e.g. "../share/calvorin", relative to the executable's folder);
// it opens the help page there and keeps its records in the player's XDG folders. So does a
// copy whose folder cannot be written, which first takes over any records it left beside
// itself. Any other copy keeps everything beside itself.
void LocateFiles(const std::string& exe);
// Everything in one folder (ending with '/'): what a copy run from its own folder uses.
void UseFolder(const std::string& dir);

inline constexpr const char* kInstalledMarker = "installed";

// Writes the options file, making its folder first; a failed write goes unnoticed.
void SaveOptions();
// Enters a finished game into the table and saves it, making its folder first; a failed
// write goes unnoticed.
void EnterHighScore(std::int32_t score, const std::string& latin1Name);
// Reads the high-score file into the shared table.
void LoadHighScores();
