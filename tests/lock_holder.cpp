// SPDX-License-Identifier: GPL-3.0-or-later
// A second copy of the game, as far as the records' locks go: takes the folder's lock and
// its saved game, writes the file `ready`, and holds both until its standard input ends.
//   calvorin-lock-holder FOLDER/ READY
#include <cstdio>
#include <string>

#include "records/record_file.h"
#include "records/saved_game.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string dir = argv[1];
  // Waits as long as a test may take to let go of a lock it tried.
  const records::FolderLock lock(dir, {30000, 5, {}});
  records::SavedGameKeeper keeper;
  if (!lock.Held() || keeper.Take(dir) != records::SavedGameKeeper::Claim::Taken) return 3;
  if (!records::WriteFileAtomically(argv[2], {})) return 4;
  while (std::getchar() != EOF) {
  }
  return 0;
}
