// The signals that end the program reach the event loop as a Quit; a second one, or one
// after the teardown has begun, ends the process at once; an ignored one stays ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "platform/sdl.h"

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

TEST(EndSignals, EachWakesABlockedWaitWithAQuit) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(testing::Message() << "signal " << sig);
    auto backend = OpenBackend(sig);
    ASSERT_TRUE(backend);
    raise(sig);
    // Long enough never to be reached when it works; without it a fault would hang here.
    backend->WaitUntil(backend->Now() + 10000);
    InputEvent e;
    e.kind = InputEvent::Kind::MouseDown;
    ASSERT_TRUE(backend->PollEvent(e)) << "the signal never reached the event queue";
    EXPECT_EQ(e.kind, InputEvent::Kind::Quit);
    EXPECT_FALSE(backend->PollEvent(e)) << "one signal, one Quit";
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

TEST_F(EndSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        auto backend = OpenBackend(SIGTERM);
        raise(SIGTERM);
        raise(SIGTERM);
        std::exit(0);
      },
      testing::ExitedWithCode(128 + SIGTERM), "");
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
