// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table's cases that need Linux: a FIFO in the file's place, saves in a child
// whose writes fail or that may not write the folder, and a second copy stopped with SIGSTOP
// while it holds the lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <set>
#include <string>

#include "highscore_files.h"
#include "record_files.h"
#include "records/highscores.h"
#include "records/record_file.h"

using namespace highscores_test;

TEST_F(HighScoreFileTest, AFifoInTheFilesPlaceGivesTheEmptyTableWithoutWaiting) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // with no writer: must not wait for one
  highscores = LoadHighScores(dir.Dir());
  EXPECT_EQ(highscores, HighScoreTable{}) << "a FIFO";
}

TEST_F(HighScoreFileTest, AFailedSaveKeepsTheOldFile) {
  records_test::WriteAll(File(), kAceFile);
  highscores = LoadHighScores(dir.Dir());
  const auto insert = [&] { return Insert(300, "Bo"); };
  EXPECT_EQ(records_test::SaveWithWritesFailing(insert), records_test::kSaveFailed);
  EXPECT_EQ(records_test::ReadAll(File()), kAceFile);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{kHighScoreFile}) << "temporary file left";

  const int readOnly = records_test::SaveInReadOnlyFolder(dir.Dir(), insert, File());
  if (readOnly == records_test::kCannotArrange) GTEST_SKIP() << "no user here who cannot write";
  EXPECT_EQ(readOnly, records_test::kSaveFailed) << "read-only folder";
  EXPECT_EQ(records_test::ReadAll(File()), kAceFile);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{kHighScoreFile});
}

// Another copy holds the lock between its read of the table and its rename (stopped there,
// or slow to reach the disk): a save waits its bound (its own clock, counted here), says so
// in one line and writes nothing, so the holder's rename cannot drop its entry. Tried again
// once the holder is gone, resumed to its rename or killed, it enters its entry into what
// the file then holds: no entry is lost.
TEST_F(HighScoreFileTest, ALockHeldByAnotherCopyNeitherFreezesNorLosesAnEntry) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the holder is killed" : "the holder is resumed");
    std::filesystem::remove(File());
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      const FolderLock lock(dir.Dir());
      HighScoreTable mine = LoadHighScores(dir.Dir());
      if (!lock.Held() || write(held[1], "h", 1) != 1) _exit(2);
      if (raise(SIGSTOP) != 0) _exit(3);  // between the read and the rename
      EnterScore(mine, 90, "Ben");
      _exit(SaveHighScores(mine, dir.Dir()) ? 0 : 4);
    }
    char b = 0;
    ASSERT_EQ(read(held[0], &b, 1), 1) << "the holder took no lock";
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));
    int waited_ms = 0;
    LockWait wait;
    wait.pause = [&](int ms) { waited_ms += ms; };
    std::string error, warning;
    bool busy = false;
    const HighScoreEntry entry{120, "Ann"};
    // On its own thread, so that a lock wait without end fails the test instead of hanging it.
    auto insert = std::async(std::launch::async, [&] {
      return InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), &error, &warning, wait,
                              &busy);
    });
    const bool returned = insert.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned) kill(holder, SIGKILL);
    ASSERT_TRUE(returned) << "the save waited for the lock without end";
    EXPECT_FALSE(insert.get()) << "nothing is written without the lock";
    EXPECT_TRUE(busy);
    EXPECT_EQ(error, "");
    EXPECT_EQ(waited_ms, kLockWaitMs);
    EXPECT_EQ(warning, "could not lock " + dir.Dir() +
                           ": another copy of the game has held it for " +
                           std::to_string(kLockWaitMs) + " ms");
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(highscores.HighNames[0], "Ann") << "the table shown holds the entry";
    kill(holder, killed ? SIGKILL : SIGCONT);
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    if (!killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // The entry, still waiting, is tried again: the lock is free now.
    warning.clear();
    ASSERT_TRUE(InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), &error, &warning,
                                 wait, &busy))
        << error;
    EXPECT_FALSE(busy);
    EXPECT_EQ(warning, "");
    const HighScoreTable after = LoadHighScores(dir.Dir());
    EXPECT_EQ(after.HighNames[0], "Ann");
    EXPECT_EQ(after.HighNames[1], killed ? "-" : "Ben");
    for (int fd : held) close(fd);
    highscores = {};
  }
}

TEST_F(HighScoreFileTest, AFailedInsertSaysWhyAndKeepsTheEntryInMemory) {
  records_test::WriteAll(File(), kAceFile);
  // The insert runs in a child that cannot write the folder; it counts as failed only when it
  // failed as it should: the reason given, the entry kept in what the file held.
  const int result = records_test::SaveInReadOnlyFolder(
      dir.Dir(),
      [&] {
        std::string error;
        const bool saved = Insert(300, "Bo", &error);
        const bool as_it_should =
            error == "could not save " + File().string() + ": Permission denied" &&
            highscores.HighNames[0] == "Bo" && highscores.HighNames[1] == "Ace";
        return saved || !as_it_should;
      },
      File());
  if (result == records_test::kCannotArrange) GTEST_SKIP() << "no user here who cannot write";
  EXPECT_EQ(result, records_test::kSaveFailed);
  EXPECT_EQ(records_test::ReadAll(File()), kAceFile);
}
