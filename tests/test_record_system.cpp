// SPDX-License-Identifier: GPL-3.0-or-later
// The records' calls to the operating system, on every system the game is built for: the
// atomic replace, the locks against a second process, binary bytes, and folder names outside
// Latin-1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "record_files.h"
#include "records/file_system.h"
#include "records/highscores.h"
#include "records/location.h"
#include "records/record_file.h"
#include "records/saved_game.h"

namespace {

namespace fs = std::filesystem;
using records::FileHead;

// Our paths are UTF-8; std::filesystem takes them as such only from char8_t.
fs::path P(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A fresh folder under the system's temporary one, removed at the end; Dir() ends with '/'.
class Scratch {
 public:
  explicit Scratch(const std::string& name = "") {
    std::random_device random;
    const fs::path base = fs::temp_directory_path() / ("calvorin-sys-" + std::to_string(random()) +
                                                       "-" + std::to_string(random()));
    fs::create_directories(base);
    root_ = base;
    const std::u8string utf8 = base.generic_u8string();
    dir_ = std::string(utf8.begin(), utf8.end()) + "/";
    if (!name.empty()) {
      dir_ += name + "/";
      fs::create_directories(P(dir_));
    }
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::string& Dir() const { return dir_; }

 private:
  fs::path root_;
  std::string dir_;
};

std::string Read(const std::string& path) {
  std::ifstream in(P(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(P(dir))) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes a text mode would change: CR LF, a lone LF, Ctrl+Z (the end of a text file to
// Windows' C library) and NUL.
constexpr char kAwkwardBytes[] =
    "line\r\nlone\nz\x1A"
    "end\0\xFF\r";
const std::string kAwkward(kAwkwardBytes, sizeof kAwkwardBytes - 1);

TEST(RecordSystem, AReplaceIsWholeAndByteExact) {
  Scratch dir;
  const std::string path = dir.Dir() + "caltop.txt";
  ASSERT_TRUE(records::WriteFileAtomically(path, Bytes("old")));
  std::string error;
  ASSERT_TRUE(records::WriteFileAtomically(path, Bytes(kAwkward), &error)) << error;
  EXPECT_EQ(Read(path), kAwkward);
  const FileHead head = records::ReadFileHead(path, 1024);
  EXPECT_EQ(head.status, FileHead::Status::Ok);
  EXPECT_EQ(std::string(head.bytes.begin(), head.bytes.end()), kAwkward);
  EXPECT_EQ(records::ReadFileHead(path, 5).bytes.size(), 5u);
  // No temporary file is left behind.
  EXPECT_EQ(Names(dir.Dir()), std::vector<std::string>{"caltop.txt"});
}

TEST(RecordSystem, AReplaceThatCannotBeMadeSaysWhyAndLeavesNothing) {
  Scratch dir;
  const std::string path = dir.Dir() + "missing/caltop.txt";
  std::string error;
  EXPECT_FALSE(records::WriteFileAtomically(path, Bytes("x"), &error));
  EXPECT_EQ(error.rfind("could not save " + path + ": ", 0), 0u) << error;
  EXPECT_EQ(records::ReadFileHead(path, 10).status, FileHead::Status::Missing);
  EXPECT_TRUE(Names(dir.Dir()).empty());
}

TEST(RecordSystem, AFolderReadAsAFileIsUnreadableNotMissing) {
  Scratch dir;
  fs::create_directory(P(dir.Dir() + "caltop.txt"));
  EXPECT_EQ(records::ReadFileHead(dir.Dir() + "caltop.txt", 10).status,
            FileHead::Status::Unreadable);
  EXPECT_EQ(records::ReadFileHead(dir.Dir() + "nothing", 10).status, FileHead::Status::Missing);
}

// The second process holds the folder's lock and its saved game until the object ends.
class SecondCopy : public records_test::SecondCopy {
 public:
  explicit SecondCopy(const std::string& dir) : records_test::SecondCopy(dir, dir + "../ready") {}
};

// The temporary files a kill leaves mid-write go once their writer is gone, whichever of our
// records they were for; a running writer's (this process's) and other programs' files stay.
TEST(RecordSystem, TemporaryFilesOfGoneWritersAreRemovedAndNoOthers) {
  const Scratch dir;
  const auto write = [&](const std::string& name) { std::ofstream(P(dir.Dir() + name)) << "x"; };
  const auto exists = [&](const std::string& name) { return fs::exists(P(dir.Dir() + name)); };
  // An id no process can have here: above Linux's largest, odd where Windows' are multiples
  // of four.
  std::vector<unsigned long> gone = {2147483645ul};
#ifndef _WIN32
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  gone.push_back(static_cast<unsigned long>(child));
#endif
  const std::string me = std::to_string(records::sys::ProcessId());
  std::vector<std::string> removed,
      kept = {"." + std::string("calvorin.prefs.") + me + ".0.tmp", ".other.txt.1.0.tmp",
              "calvorin.prefs", ".calvorin.prefs.x.0.tmp", "caltop.txt.tmp"};
  for (unsigned long pid : gone)
    for (const char* name : {"calvorin.prefs", "calvorin.ini", "caltop.txt", "calvorin.game"})
      removed.push_back("." + std::string(name) + "." + std::to_string(pid) + ".3.tmp");
  for (const auto& name : removed) write(name);
  for (const auto& name : kept) write(name);
  records::RemoveLeftoversOfGoneWriters(dir.Dir());
  for (const auto& name : removed) EXPECT_FALSE(exists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(exists(name)) << name;
}

TEST(RecordSystem, ALockHeldByAnotherProcessIsWaitedForWithinTheBoundThenLetGo) {
  Scratch dir("records");
  SecondCopy other(dir.Dir());
  ASSERT_TRUE(other.Holding());

  int pauses = 0, waited = 0;
  const records::LockWait wait{records::kLockWaitMs, 5, [&](int ms) {
                                 ++pauses;
                                 waited += ms;
                               }};
  {
    const records::FolderLock lock(dir.Dir(), wait);
    EXPECT_FALSE(lock.Held());
    EXPECT_EQ(lock.Problem(),
              "could not lock " + dir.Dir() + ": another copy of the game has held it for 250 ms");
  }
  EXPECT_EQ(waited, records::kLockWaitMs);
  EXPECT_EQ(pauses, records::kLockWaitMs / 5);
  records::SavedGameKeeper keeper;
  EXPECT_EQ(keeper.Take(dir.Dir()), records::SavedGameKeeper::Claim::HeldByAnotherCopy);
  EXPECT_FALSE(keeper.Claimed());

  // A score entered meanwhile writes nothing while the other copy may be about to rename its
  // own table over ours: it waits, says so, and is saved once the other copy lets go.
  records::HighScoreTable table;
  const records::HighScoreEntry entry{500, "Zoe"};
  std::string warning;
  bool busy = false;
  EXPECT_FALSE(records::InsertHighScores(table, std::span(&entry, 1), dir.Dir(), nullptr, &warning,
                                         wait, &busy));
  EXPECT_TRUE(busy);
  EXPECT_NE(warning.find("has held it"), std::string::npos) << warning;
  EXPECT_EQ(records::LoadHighScores(dir.Dir()).HighNames[0], "-");

  ASSERT_EQ(other.End(), 0);
  pauses = 0;
  {
    const records::FolderLock lock(dir.Dir(), wait);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(pauses, 0);
  }
  EXPECT_TRUE(records::InsertHighScores(table, std::span(&entry, 1), dir.Dir(), nullptr, &warning,
                                        wait, &busy));
  EXPECT_FALSE(busy);
  EXPECT_EQ(records::LoadHighScores(dir.Dir()).HighNames[0], "Zoe");
  EXPECT_EQ(keeper.Take(dir.Dir()), records::SavedGameKeeper::Claim::Taken);
}

TEST(RecordSystem, TwoLocksOfOneProcessExcludeEachOther) {
  Scratch dir;
  const records::LockWait none{0, 5, [](int) {}};
  const records::FolderLock first(dir.Dir(), none);
  ASSERT_TRUE(first.Held());
  const records::FolderLock second(dir.Dir(), none);
  EXPECT_FALSE(second.Held());
}

// Cyrillic, Greek and CJK letters, as a player's name or folder may have.
const char* const kForeignFolder = "Игрок Ζωή 玩家";

TEST(RecordSystem, RecordsLiveInAFolderNamedInAnyScript) {
  Scratch scratch;
  const std::string dir = scratch.Dir() + kForeignFolder + "/Calvorin/";
  ASSERT_TRUE(records::MakeFolders(dir));
  EXPECT_TRUE(fs::is_directory(P(dir)));
  EXPECT_TRUE(records::FolderWritable(dir));

  records::HighScoreTable table;
  const records::HighScoreEntry entry{1234, "Zo\xEB"};  // Latin-1, as the table stores it
  std::string error;
  ASSERT_TRUE(records::InsertHighScores(table, std::span(&entry, 1), dir, &error)) << error;
  const std::string bytes = Read(dir + records::kHighScoreFile);
  EXPECT_EQ(bytes, records::FormatHighScores(table));
  EXPECT_EQ(bytes.substr(0, 5), "Zo\xEB\r\n");
  EXPECT_NE(bytes.find("\r\n1234\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
  EXPECT_EQ(records::LoadHighScores(dir), table);

  records::SavedGame game;
  game.Cells.fill(records::kFreeCell);
  game.Cells[3] = 5;
  game.CurrentPiece = 1, game.NextPiece = 2, game.ThirdPiece = 3;
  for (std::size_t i = 0; i < game.GeneratorWords.size(); ++i) game.GeneratorWords[i] = i + 1;
  {
    records::SavedGameKeeper keeper;
    ASSERT_EQ(keeper.Take(dir), records::SavedGameKeeper::Claim::Taken);
    keeper.Keep(game);
    keeper.Flush();
    EXPECT_EQ(Read(dir + records::kSavedGameFile), records::FormatSavedGame(game));
  }
  records::SavedGameKeeper again;
  ASSERT_EQ(again.Take(dir), records::SavedGameKeeper::Claim::Taken);
  EXPECT_EQ(again.Load().game, game);
  again.Forget();
  again.Flush();
  EXPECT_FALSE(fs::exists(P(dir + records::kSavedGameFile)));
}

TEST(RecordSystem, AFirstCopyOverReachesAFolderNamedInAnyScript) {
  Scratch scratch(kForeignFolder);
  const std::string program = scratch.Dir();
  ASSERT_TRUE(records::WriteFileAtomically(program + records::kHighScoreFile, Bytes("table")));
  const records::RecordFolders to{program + "options/", program + "scores/"};
  records::CopyRecordsOver(program, to);
  EXPECT_EQ(Read(to.scores + records::kHighScoreFile), "table");
  EXPECT_FALSE(fs::exists(P(to.options)));  // nothing to copy: not made
}

TEST(RecordSystem, AnInstalledCopyKeepsItsRecordsInThePlayersOwnFolder) {
  const records::HomeFolders homes = records::HomeFoldersFromEnvironment();
  const records::RecordFolders folders =
      records::ChooseRecordFolders("/program/", true, true, homes);
  ASSERT_FALSE(homes.configHome.empty() && homes.home.empty());
  EXPECT_NE(folders.options, "/program/");
  EXPECT_NE(folders.scores, "/program/");
  EXPECT_EQ(folders.options.back(), '/');
  EXPECT_TRUE(fs::path(P(folders.options)).is_absolute()) << folders.options;
}

}  // namespace
