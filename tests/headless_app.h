// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture that runs the component layer on the headless backend with a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/headless.h"

class HeadlessApp : public ::testing::Test {
 protected:
  void SetUp() override { UseScreen({1024, 768, 24}); }
  void TearDown() override { platform::Application.Shutdown(); }

  void UseScreen(platform::ScreenInfo screen) {
    auto b = std::make_unique<platform::HeadlessBackend>(screen);
    backend = b.get();
    platform::Application.Initialize(std::move(b));
  }
  // Lets ms of virtual time pass with the event loop running.
  void RunFor(std::uint32_t ms) { platform::Application.Wait(ms); }
  std::uint64_t Now() const { return platform::Application.Now(); }

  platform::HeadlessBackend* backend = nullptr;
};
