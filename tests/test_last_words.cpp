// SPDX-License-Identifier: GPL-3.0-or-later
// The last words on every system: the caller gets its turn back within their bound even when
// they never finish (a disk that hangs).
#include <gtest/gtest.h>

#include <atomic>

#include "platform/session.h"

namespace {

std::atomic<bool> g_release{false};
std::atomic<bool> g_finished{false};
std::atomic<int> g_said{0};

TEST(LastWords, ThatHangLeaveTheCallerItsTurnBack) {
  g_release = false;
  g_finished = false;
  platform::SetLastWords([] {
    g_release.wait(false);  // until the test lets go: a write that does not come back
    g_finished = true;
  });
  platform::SayLastWords();
  EXPECT_FALSE(g_finished.load()) << "SayLastWords waited for words that never end";
  platform::SetLastWords(nullptr);
  g_release = true;
  g_release.notify_all();
}

// Where the system waits for the answer (the end of a Windows session) they run to their end
// on the caller's thread; with none set, nothing runs.
TEST(LastWords, SaidToTheEndRunWholeOnTheCallersThread) {
  g_said = 0;
  platform::SetLastWords([] { ++g_said; });
  platform::SayLastWordsToTheEnd();
  EXPECT_EQ(g_said.load(), 1);
  platform::SetLastWords(nullptr);
  platform::SayLastWordsToTheEnd();
  platform::SayLastWords();
  EXPECT_EQ(g_said.load(), 1) << "no words set, none said";
}

}  // namespace
