// The program-wide state of both windows, and where the program's files lie.
#include "screen/program.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/i18n.h"
#include "records/location.h"
#include "screen/links.h"

ProgramState program;

namespace {

void Report(const std::string& error) {
  std::fprintf(stderr, "calvorin: %s\n", error.c_str());
}

// Enters the unsaved games into the table as the file holds it now, and saves.
void SaveUnsavedScores() {
  std::string error;
  records::HighScoreTable table = program.StoredHighScores;
  records::MakeFolders(program.ScoresDir);
  const bool saved =
      records::InsertHighScores(table, program.UnsavedScores, program.ScoresDir, &error);
  program.highscores = table;
  if (saved) {
    program.StoredHighScores = table;
    program.UnsavedScores.clear();
  } else {
    Report(error);
  }
}

}  // namespace

void UseFolder(const std::string& dir) {
  program.ProgramDir = program.OptionsDir = program.ScoresDir = dir;
  program.HelpPage = screen::HelpPageFor(dir, platform::CatalogLanguage());
}

std::string LocaleFolder(const std::string& exe) {
  const std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
  std::error_code error;
  const std::filesystem::path data(dir + CALVORIN_DATA_FROM_PROGRAM "/");
  if (std::filesystem::is_regular_file((data / kInstalledMarker).lexically_normal(), error))
    return (std::filesystem::path(dir + CALVORIN_LOCALE_FROM_PROGRAM)).lexically_normal();
  return dir + "locale";
}

void LocateFiles(const std::string& exe) {
  UseFolder(exe.substr(0, exe.find_last_of('/') + 1));
  const std::string data =
      std::filesystem::path(program.ProgramDir + CALVORIN_DATA_FROM_PROGRAM "/").lexically_normal();
  std::error_code error;
  const bool installed = std::filesystem::is_regular_file(data + kInstalledMarker, error);
  if (installed) program.HelpPage = screen::HelpPageFor(data, platform::CatalogLanguage());
  const records::RecordFolders folders = records::ChooseRecordFolders(
      program.ProgramDir, installed, records::FolderWritable(program.ProgramDir),
      records::HomeFoldersFromEnvironment());
  records::CopyRecordsOver(program.ProgramDir, folders);
  program.OptionsDir = folders.options;
  program.ScoresDir = folders.scores;
}

int ChooseScale(int requested, int width, int height) {
  const int fits = std::max(1, std::min(width / kPlayWidth, height / kPlayHeight));
  if (requested <= 0 || requested == fits) return fits;
  if (requested < fits) return requested;
  char line[256];
  std::snprintf(line, sizeof line, _("a scale of %d does not fit a %d x %d window; using %d"),
                requested, width, height, fits);
  Report(line);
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
  records::MakeFolders(program.OptionsDir);
  if (!records::SaveOptions(program.options, program.OptionsDir, &error)) Report(error);
}

void SavePrefs() {
  std::string error;
  records::MakeFolders(program.OptionsDir);
  if (!records::SavePrefs(program.prefs, program.OptionsDir, &error)) Report(error);
}

void LoadHighScores() {
  if (program.UnsavedScores.empty())
    program.highscores = program.StoredHighScores = records::LoadHighScores(program.ScoresDir);
  else
    SaveUnsavedScores();  // reads the file again too
}

void EnterHighScore(std::int32_t score, const std::string& latin1Name) {
  program.UnsavedScores.push_back({score, latin1Name});
  SaveUnsavedScores();
}
