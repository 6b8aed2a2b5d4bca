// SPDX-License-Identifier: GPL-3.0-or-later
// Where the records live, on both systems: the one-time copy of records left beside the program
// into the player's folders (Linux's own cases in test_record_location_posix.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "record_files.h"
#include "records/highscores.h"
#include "records/location.h"
#include "records/options.h"
#include "records/prefs.h"
#include "screen/links.h"
#include "screen/program.h"

using namespace records;
using records_test::ReadAll;
using records_test::TempDir;
using records_test::WriteAll;

// A portable copy whose folder held records, given new XDG folders: each folder is given
// the files once; a folder that holds a record or was copied into before is never copied
// into, so what the player deleted there stays deleted. A folder made empty by an earlier
// run (the data folder, for the lock of the game in progress) is copied into.
TEST(RecordLocation, RecordsBesideTheProgramAreCopiedOverOnce) {
  const std::string options("\0\1\1", 3), prefs = "clear_view=1\n";
  HighScoreTable table;
  table.HighNames[0] = "Abo";
  table.HighScores[0] = 42;
  const std::string scores = FormatHighScores(table);
  struct Case {
    const char* what;
    bool optionsThere, scoresThere;  // already in the XDG folders
    bool emptyFolders = false;       // both folders there, empty
  };
  const Case cases[] = {
      {"neither there: all three copied", false, false},
      {"options there: only the scores copied", true, false},
      {"both there: nothing copied", true, true},
      {"both folders there and empty: all three copied", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir prog, home;
    WriteAll(prog.Path(kOptionsFile), options);
    WriteAll(prog.Path(kPrefsFile), prefs);
    WriteAll(prog.Path(kHighScoreFile), scores);
    const RecordFolders to{home.Dir() + "config/calvorin/", home.Dir() + "data/calvorin/"};
    if (c.emptyFolders) {
      ASSERT_TRUE(MakeFolders(to.options) && MakeFolders(to.scores));
    }
    if (c.optionsThere) {
      ASSERT_TRUE(MakeFolders(to.options));
      WriteAll(to.options + kOptionsFile, "mine");
    }
    if (c.scoresThere) {
      ASSERT_TRUE(MakeFolders(to.scores));
      WriteAll(to.scores + kHighScoreFile, "mine");
    }
    CopyRecordsOver(prog.Dir(), to);
    EXPECT_EQ(ReadAll(to.options + kOptionsFile), c.optionsThere ? "mine" : options);
    EXPECT_EQ(ReadAll(to.options + kPrefsFile), c.optionsThere ? "" : prefs);
    EXPECT_EQ(ReadAll(to.scores + kHighScoreFile), c.scoresThere ? "mine" : scores);
    // A second start changes nothing, even when the files beside the program changed.
    WriteAll(prog.Path(kOptionsFile), std::string("\1\1\1", 3));
    CopyRecordsOver(prog.Dir(), to);
    EXPECT_EQ(ReadAll(to.options + kOptionsFile), c.optionsThere ? "mine" : options);
    EXPECT_EQ(LoadHighScores(to.scores), c.scoresThere ? HighScoreTable{} : table);
    // The player deletes the table and the options: they stay deleted.
    std::filesystem::remove(to.scores + kHighScoreFile);
    std::filesystem::remove(to.options + kOptionsFile);
    CopyRecordsOver(prog.Dir(), to);
    EXPECT_FALSE(std::filesystem::exists(to.scores + kHighScoreFile));
    EXPECT_FALSE(std::filesystem::exists(to.options + kOptionsFile));
  }
}

TEST(RecordLocation, NothingBesideTheProgramOrNothingWorthCopyingLeavesXdgEmpty) {
  TempDir prog, home;
  const RecordFolders to{home.Dir() + "c/", home.Dir() + "d/"};
  CopyRecordsOver(prog.Dir(), to);
  EXPECT_TRUE(home.Entries().empty()) << "no folder is made when there is nothing to copy";
  // A file too large for a high-score file is damaged anyway, and is left where it is.
  WriteAll(prog.Path(kHighScoreFile), std::string(kMaxHighScoreFileBytes + 1, 'x'));
  CopyRecordsOver(prog.Dir(), to);
  EXPECT_FALSE(std::filesystem::exists(to.scores + kHighScoreFile));
  // Copying to the program's own folder copies nothing onto itself.
  WriteAll(prog.Path(kOptionsFile), std::string("\1\0\1", 3));
  CopyRecordsOver(prog.Dir(), {prog.Dir(), prog.Dir()});
  EXPECT_EQ(ReadAll(prog.Path(kOptionsFile)), std::string("\1\0\1", 3));
}
