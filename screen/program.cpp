// The program-wide state of both windows and the records beside the program.
#include "screen/program.h"

#include <algorithm>
#include <cstdio>

ProgramState program;

namespace {

void Report(const std::string& error) {
  std::fprintf(stderr, "calvorin: %s\n", error.c_str());
}

// Enters the unsaved games into the table as the file holds it now, and saves.
void SaveUnsavedScores() {
  std::string error;
  records::HighScoreTable table = program.StoredHighScores;
  const bool saved =
      records::InsertHighScores(table, program.UnsavedScores, program.ProgramDir, &error);
  program.highscores = table;
  if (saved) {
    program.StoredHighScores = table;
    program.UnsavedScores.clear();
  } else {
    Report(error);
  }
}

}  // namespace

int ChooseScale(int requested, int width, int height) {
  const int fits = std::max(1, std::min(width / kPlayWidth, height / kPlayHeight));
  if (requested <= 0 || requested == fits) return fits;
  if (requested < fits) return requested;
  std::fprintf(stderr, "calvorin: a scale of %d does not fit a %d x %d window; using %d\n",
               requested, width, height, fits);
  return fits;
}

int ParseScale(const char* text) {
  if (!text || !*text) return 0;
  long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    if (value > 1000) return 0;
  }
  return int(value);
}

void SaveOptions() {
  std::string error;
  if (!records::SaveOptions(program.options, program.ProgramDir, &error)) Report(error);
}

void LoadHighScores() {
  if (program.UnsavedScores.empty())
    program.highscores = program.StoredHighScores = records::LoadHighScores(program.ProgramDir);
  else
    SaveUnsavedScores();  // reads the file again too
}

void EnterHighScore(std::int32_t score, const std::string& latin1Name) {
  program.UnsavedScores.push_back({score, latin1Name});
  SaveUnsavedScores();
}
