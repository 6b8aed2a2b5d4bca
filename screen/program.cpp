// The program-wide state of both windows, and where the program's files lie.
#include "screen/program.h"

#include <filesystem>

#include "records/location.h"
#include "screen/links.h"

ProgramState program;

void UseFolder(const std::string& dir) {
  program.ProgramDir = program.OptionsDir = program.ScoresDir = dir;
  program.HelpPage = dir + screen::kHelpFile;
}

void LocateFiles(const std::string& exe) {
  UseFolder(exe.substr(0, exe.find_last_of('/') + 1));
  const std::string data =
      std::filesystem::path(program.ProgramDir + CALVORIN_DATA_FROM_PROGRAM "/").lexically_normal();
  std::error_code error;
  const bool installed = std::filesystem::is_regular_file(data + kInstalledMarker, error);
  if (installed) program.HelpPage = data + screen::kHelpFile;
  const records::RecordFolders folders = records::ChooseRecordFolders(
      program.ProgramDir, installed, records::FolderWritable(program.ProgramDir),
      records::HomeFoldersFromEnvironment());
  records::CopyRecordsOver(program.ProgramDir, folders);
  program.OptionsDir = folders.options;
  program.ScoresDir = folders.scores;
}

void SaveOptions() {
  records::MakeFolders(program.OptionsDir);
  records::SaveOptions(program.options, program.OptionsDir);
}

void EnterHighScore(std::int32_t score, const std::string& latin1Name) {
  records::MakeFolders(program.ScoresDir);
  records::InsertHighScore(program.highscores, score, latin1Name, program.ScoresDir);
}

void LoadHighScores() {
  program.highscores = records::LoadHighScores(program.ScoresDir);
}
