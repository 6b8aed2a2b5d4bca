// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that end the program reach the event loop as a Quit; later ones change nothing
// (a logout sends two at once), and a loop that does not end in time has its last words said
// for it; after the teardown the default action is back; an ignored one stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdl.h"
#include "platform/session.h"
#include "records/highscores.h"

namespace {

using platform::InputEvent;

// The real backend on SDL's dummy video driver, with the signal at its default action first
// (a test runner may start us with some ignored).
std::unique_ptr<platform::Backend> OpenBackend(int sig) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  signal(sig, SIG_DFL);
  std::string error;
  auto backend = platform::CreateSdlBackend(error);
  EXPECT_TRUE(backend) << error;
  return backend;
}

// Reads the events as the event loop does, until a Quit has come (at most 10 s: never
// reached when it works, and without it a fault would hang here), and gives the number of
// Quits then queued. A wait may also end for an event of no interest, and a round of polls
// ends at SDL's own marker, behind which an event pushed from another thread meanwhile (the
// Quit, from the signals' thread) waits for the next round; so the rounds go on until a
// Quit, and one more round looks for a second.
int QuitsOnceOneCame(platform::Backend& backend) {
  const std::uint64_t until = backend.Now() + 10000;
  int quits = 0;
  InputEvent e;
  while (quits == 0 && backend.Now() < until) {
    backend.WaitUntil(until);
    for (int round = 0; round < 2; ++round)
      while (backend.PollEvent(e)) quits += e.kind == InputEvent::Kind::Quit;
  }
  return quits;
}

TEST(EndSignals, EachWakesABlockedWaitWithAQuit) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(testing::Message() << "signal " << sig);
    auto backend = OpenBackend(sig);
    ASSERT_TRUE(backend);
    raise(sig);
    EXPECT_EQ(QuitsOnceOneCame(*backend), 1) << "none: the signal never reached the event queue";
  }
}

TEST(EndSignals, OneIgnoredFromTheStartStaysIgnored) {
  auto backend = OpenBackend(SIGTERM);
  backend.reset();
  signal(SIGHUP, SIG_IGN);  // as under nohup
  backend = OpenBackend(SIGTERM);
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_DFL) << "the others are watched all the same";
  backend.reset();
  signal(SIGHUP, SIG_DFL);
}

class EndSignalsDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// One Quit in the queue, however many signals came; the process goes on to end by itself.
void ExpectOneQuit(platform::Backend& backend) {
  const int quits = QuitsOnceOneCame(backend);
  if (quits == 0) std::exit(2);
  if (quits > 1) std::exit(3);
}

TEST_F(EndSignalsDeathTest, LaterSignalsLeaveTheEndToTheFirst) {
  const int pairs[][2] = {{SIGTERM, SIGHUP}, {SIGINT, SIGTERM}, {SIGHUP, SIGHUP}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(testing::Message() << "signals " << pair[0] << ", " << pair[1]);
    EXPECT_EXIT(
        {
          signal(pair[1], SIG_DFL);  // not ignored by the test runner
          auto backend = OpenBackend(pair[0]);
          raise(pair[0]);
          raise(pair[1]);
          ExpectOneQuit(*backend);
          const bool first = platform::FirstEndSignal() == pair[0];
          backend.reset();
          std::exit(first ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
  }
}

void SayCaught() {
  static const char kLine[] = "last words said\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kLine, sizeof kLine - 1);
}

TEST_F(EndSignalsDeathTest, ALoopThatDoesNotEndHasItsLastWordsSaidForIt) {
  // The event loop is stuck (a display that does not answer): nothing reads the Quit.
  EXPECT_EXIT(
      {
        auto backend = OpenBackend(SIGTERM);
        platform::SetLastWords(&SayCaught);
        raise(SIGTERM);
        for (;;) pause();
      },
      testing::ExitedWithCode(128 + SIGTERM), "last words said");
}

// The last words stuck for good (a disk that hangs, or the main thread stuck in a save with
// the lock they need): the deadline still ends the process, with the first signal's status.
TEST_F(EndSignalsDeathTest, LastWordsThatNeverFinishDoNotKeepTheProcess) {
  EXPECT_EXIT(
      {
        auto backend = OpenBackend(SIGTERM);
        static std::mutex stuck;
        stuck.lock();  // the main thread holds it for ever
        platform::SetLastWords([] {
          SayCaught();
          const std::lock_guard never(stuck);
        });
        raise(SIGTERM);
        for (;;) pause();
      },
      testing::ExitedWithCode(128 + SIGTERM), "last words said");
}

std::mutex g_saving;  // as the program's saves and its last words share one lock

// Saves the table in dir again and again while another thread keeps sending end signals.
// Each save waits for a signal sent since the one before: on a loaded machine the sender
// may not run at all until twenty quick saves (a folder in memory) are over, and then no
// signal would come, and no Quit.
[[noreturn]] void SaveWhileSignalsCome(const std::string& dir) {
  for (int s : {SIGINT, SIGHUP}) signal(s, SIG_DFL);  // none ignored by the test runner
  auto backend = OpenBackend(SIGTERM);
  platform::SetLastWords([] { g_saving.lock(); });
  std::atomic<bool> saving{true};
  std::atomic<int> sent{0};
  std::thread sender([&] {
    static const int kOrder[] = {SIGTERM, SIGHUP, SIGINT};
    for (int i = 0; saving; ++i) {
      kill(getpid(), kOrder[i % 3]);
      ++sent;
      sent.notify_one();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  records::HighScoreTable table;
  for (int i = 1; i <= 20; ++i) {
    for (int now = sent; now < i; now = sent) sent.wait(now);
    const std::lock_guard hold(g_saving);
    const records::HighScoreEntry entry{i, "N" + std::to_string(i)};
    if (!records::InsertHighScores(table, {&entry, 1}, dir)) std::exit(5);
  }
  saving = false;
  sender.join();
  ExpectOneQuit(*backend);
  backend.reset();
  std::exit(0);
}

TEST_F(EndSignalsDeathTest, SignalsDuringSavesCutNoneShort) {
  // One thread saves the table again and again while signals keep coming; each save is
  // whole and none leaves its temporary file. The process ends by its own hand: after its
  // saves, or from the deadline's last words, which wait for the save under way.
  const std::string dir = testing::TempDir() + "signals_during_saves/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto ended_well = [](int status) {
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + SIGTERM);
  };
  EXPECT_EXIT(SaveWhileSignalsCome(dir), ended_well, "");
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "caltop.txt") << "left behind";
  const records::HighScoreTable table = records::LoadHighScores(dir);
  EXPECT_GT(table.HighScores[0], 0) << "a whole table is the file";
  std::filesystem::remove_all(dir);
}

TEST_F(EndSignalsDeathTest, AfterTheBackendIsGoneTheDefaultActionIsBack) {
  EXPECT_EXIT(
      {
        OpenBackend(SIGINT).reset();
        raise(SIGINT);
        std::exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
}

}  // namespace
