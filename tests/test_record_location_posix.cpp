// SPDX-License-Identifier: GPL-3.0-or-later
// Where the records live on Linux: the choice between the program's folder and the XDG
// folders, the home folder from the password database, the folders made on first save for the
// player alone, and how an installed copy under a prefix is told from a portable one.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
TEST(RecordLocation, ChoosesTheProgramFolderOnlyForAWritablePortableCopy) {
  const std::string prog = "/opt/calvorin/";
  const HomeFolders plain{"/home/zoe", "", ""};
  const HomeFolders xdg{"/home/zoe", "/cfg", "/data/"};
  const HomeFolders relative{"/home/zoe", "cfg", "./data"};
  struct Case {
    const char* what;
    bool installed, writable;
    HomeFolders homes;
    RecordFolders expected;
  };
  const Case cases[] = {
      {"portable, writable: beside itself", false, true, xdg, {prog, prog}},
      {"installed: defaults under HOME",
       true,
       true,
       plain,
       {"/home/zoe/.config/calvorin/", "/home/zoe/.local/share/calvorin/"}},
      {"installed: the XDG variables", true, true, xdg, {"/cfg/calvorin/", "/data/calvorin/"}},
      {"unwritable portable copy: XDG too",
       false,
       false,
       xdg,
       {"/cfg/calvorin/", "/data/calvorin/"}},
      {"relative XDG variables count as unset",
       true,
       true,
       relative,
       {"/home/zoe/.config/calvorin/", "/home/zoe/.local/share/calvorin/"}},
      {"a HOME with a trailing slash",
       true,
       true,
       {"/home/zoe/", "", ""},
       {"/home/zoe/.config/calvorin/", "/home/zoe/.local/share/calvorin/"}},
      {"no home: XDG where set, else beside itself",
       true,
       false,
       {"", "/cfg", ""},
       {"/cfg/calvorin/", prog}},
      {"no home and no XDG: beside itself", true, false, {"", "", ""}, {prog, prog}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseRecordFolders(prog, c.installed, c.writable, c.homes), c.expected);
  }
}

TEST(RecordLocation, HomeFallsBackToThePasswordDatabase) {
  const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const char* home : {"", "relative/home"}) {
    SCOPED_TRACE(home);
    setenv("HOME", home, 1);
    const std::string found = HomeFoldersFromEnvironment().home;
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(found.front(), '/');
  }
  setenv("HOME", "/somewhere/else", 1);
  EXPECT_EQ(HomeFoldersFromEnvironment().home, "/somewhere/else");
  setenv("HOME", saved.c_str(), 1);
}

TEST(RecordLocation, MakeFoldersMakesEveryMissingParentForThePlayerOnly) {
  TempDir dir;
  const std::string deep = dir.Dir() + "a/b/c/";
  ASSERT_TRUE(MakeFolders(deep));
  for (const char* part : {"a", "a/b", "a/b/c"}) {
    struct stat st {};
    ASSERT_EQ(stat((dir.Dir() + part).c_str(), &st), 0) << part;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << part;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << part;
  }
  EXPECT_TRUE(MakeFolders(deep)) << "a folder that exists is fine";
  WriteAll(dir.Path("file"), "x");
  EXPECT_FALSE(MakeFolders(dir.Dir() + "file/sub/"));
  EXPECT_FALSE(MakeFolders(dir.Dir() + "file/"));
}

// The program as laid out by an install (prefix/bin and the marker in prefix/share/calvorin)
// and as a copy in a folder of its own: where the help page and the records are looked for.
TEST(RecordLocation, TheMarkerTellsAnInstalledCopyFromAPortableOne) {
  TempDir prefix, home;
  const std::string bin = prefix.Dir() + "bin/";
  const std::string data = prefix.Dir() + "share/calvorin/";
  ASSERT_TRUE(MakeFolders(bin));
  ASSERT_TRUE(MakeFolders(data));
  const std::string saved[] = {std::getenv("HOME") ? std::getenv("HOME") : "",
                               std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "",
                               std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : ""};
  setenv("HOME", home.Dir().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");

  LocateFiles(bin + "calvorin");
  EXPECT_EQ(program.HelpPage, bin + screen::kHelpFile) << "no marker: a portable copy";
  EXPECT_EQ(program.OptionsDir, bin);
  EXPECT_EQ(program.ScoresDir, bin);

  WriteAll(data + kInstalledMarker, "");
  LocateFiles(bin + "calvorin");
  EXPECT_EQ(program.HelpPage, data + screen::kHelpFile);
  EXPECT_EQ(program.OptionsDir, home.Dir() + ".config/calvorin/");
  EXPECT_EQ(program.ScoresDir, home.Dir() + ".local/share/calvorin/");
  EXPECT_TRUE(home.Entries().empty()) << "folders are made on the first save, not at start";

  program.options = {0, 1, 0};
  SaveOptions();
  EXPECT_EQ(LoadOptions(program.OptionsDir), (OptionFlags{0, 1, 0}));
  program.highscores = {};
  EnterHighScore(77, "Zoe");
  EXPECT_EQ(LoadHighScores(program.ScoresDir).HighScores[0], 77);
  EXPECT_FALSE(std::filesystem::exists(bin + kOptionsFile));
  EXPECT_FALSE(std::filesystem::exists(bin + kHighScoreFile));

  setenv("HOME", saved[0].c_str(), 1);
  for (int i : {1, 2})
    if (!saved[i].empty())
      setenv(i == 1 ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME", saved[i].c_str(), 1);
}
