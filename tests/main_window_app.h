// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture that creates the real main window on the headless backend, with a recording
// sound device, and can run its start-up sequence to the ready screen.
#pragma once

#include <cstdint>
#include <span>

#include "headless_app.h"
#include "platform/sound.h"
#include "record_files.h"
#include "records/options.h"
#include "screen/main_window.h"
#include "screen/program.h"

class MainWindowApp : public HeadlessApp {
 protected:
  void SetUp() override { platform::SetSoundDevice(&sound); }
  void TearDown() override {
    HeadlessApp::TearDown();
    FlushPrefs();  // nothing is written into the folder once it is gone
    platform::SetSoundDevice(nullptr);
  }
  // A fresh program on a screen of this size and depth, up to the moment its loop starts. It
  // asks for scale 1, so that a window pixel is the logical one beside the origin: the flows
  // of play are proven at scale 1 here, the scales themselves in test_scale.
  void Start(platform::ScreenInfo s = {1024, 768, 24}) {
    program = {};
    program.RequestedScale = platform::Scale{20};
    UseScreen(s);
    platform::Application.CreateForm(Form1);
    // The game in progress is kept in a private folder, never beside the tests: shards that
    // run side by side must not take each other's.
    program.ScoresDir = dir.Dir();
    Form1->Show();
  }
  // Start with these options in place of the loaded ones, then the whole start-up sequence:
  // the field, the preview and the readouts shown.
  void StartReady(records::OptionFlags flags = {1, 1, 1}) {
    Start();
    program.options = flags;
    RunFor(4500);
    ASSERT_FALSE(Form1->Game.state.Busy) << "start-up has ended";
  }
  // How many times the clip file was started on the sound device.
  int Plays(std::span<const std::uint8_t> clip) const {
    int n = 0;
    for (const auto& e : sound.events) n += !e.stop && e.data == clip.data();
    return n;
  }
  // How many clips of any kind were started.
  int AllPlays() const {
    int n = 0;
    for (const auto& e : sound.events) n += !e.stop;
    return n;
  }

  platform::RecordingSoundDevice sound;
  records_test::TempDir dir;  // the records of the program under test
};
