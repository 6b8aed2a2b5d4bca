// The program-wide state of both windows and the records beside the program.
#include "screen/program.h"

ProgramState program;

void SaveOptions() {
  records::SaveOptions(program.options, program.ProgramDir);
}

void LoadHighScores() {
  program.highscores = records::LoadHighScores(program.ProgramDir);
}
