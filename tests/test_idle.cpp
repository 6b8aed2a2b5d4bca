// SPDX-License-Identifier: GPL-3.0-or-later
// An idle game wakes nobody: no timer of its own runs while it waits for the player, and
// SDL's controller layer, which looks for controllers every 3 s while it is up, stays down
// while no controller is attached; a new device node brings it back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "commands_app.h"
#include "platform/device_watch.h"
#include "platform/keys.h"
#include "platform/sdl.h"
#include "record_files.h"

namespace {

class Idle : public CommandsApp {};

TEST_F(Idle, NoWakeupsOverTenSecondsOfWaitingForThePlayer) {
  struct Case {
    const char* what;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"the ready screen", {}},
      {"a game waiting for a move", {'P'}},
      {"the abort question", {'P', platform::VK_ESCAPE}},
      {"the settings screen", {'T'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh({0, 1, 1});
    for (int key : c.keys) {
      Key(key);
      Settle();
    }
    RunFor(2000);  // whatever the last input set going has ended
    const int before = backend->Wakeups();
    RunFor(10000);
    EXPECT_EQ(backend->Wakeups() - before, 1) << "only the end of these 10 s";
  }
}

TEST(ControllerLayer, IsDownWhileNoControllerIsAttached) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto backend = platform::CreateSdlBackend(error);
  ASSERT_TRUE(backend) << error;
  ASSERT_EQ(SDL_NumJoysticks() > 0, false) << "a controller is attached here";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

TEST(ControllerLayer, ANewDeviceNodeIsNoticed) {
  records_test::TempDir dev;
  std::promise<void> noticed;
  bool once = false;
  platform::DeviceWatch watch(dev.Dir(), [&] {
    if (!std::exchange(once, true)) noticed.set_value();
  });
  ASSERT_TRUE(watch.Watching());
  records_test::WriteAll(dev.Path("event7"), "");
  EXPECT_EQ(noticed.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

}  // namespace
