// SPDX-License-Identifier: GPL-3.0-or-later
// The two modes of the main window: the first ordinary window on a work area, F11 at any
// moment and back, the settings screen over the play area wherever the main window stands,
// monitors side by side, and the window's mode and place in the preferences file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands_app.h"
#include "platform/keys.h"
#include "records/prefs.h"

namespace {

using platform::Rect;

// The file with every key: what it holds comes back; one damaged line drops only what it
// spoils.
TEST(WindowPrefs, RoundTripAndADamagedValueDropsOnlyWhatItSpoils) {
  records::Prefs kept;
  kept.ClearView = true;
  kept.Windowed = true;
  kept.Monitor = "HDMI-1";
  kept.Places = {{"HDMI-1", -40, 25, 1600, 1200}, {"1024x768+0+0", 112, 84, 800, 600}};
  kept.CaptionHeight = 21;
  kept.LastName = "J\xF6rg";
  EXPECT_EQ(records::FormatPrefs(kept),
            "clear_view=1\nwindow=1\nmonitor=HDMI-1\nplace=-40 25 1600 1200 HDMI-1\n"
            "place=112 84 800 600 1024x768+0+0\ncaption=21\nname=J\xC3\xB6rg\n");
  EXPECT_EQ(records::ParsePrefs(records::FormatPrefs(kept)), kept);
  EXPECT_EQ(records::FormatPrefs(records::Prefs{}), "clear_view=0\n") << "the file of one line";
  struct Case {
    std::string from, to;
    std::function<void(records::Prefs&)> lost;  // what the damage takes from kept
  };
  const auto first_place = [](records::Prefs& p) { p.Places.erase(p.Places.begin()); };
  const Case cases[] = {
      {"place=-40 ", "place=-4O ", first_place},
      {"place=-40 25 ", "place=-40  ", first_place},
      {"place=-40 25 ", "place=-40 +25 ", first_place},
      {"1600 1200 HDMI-1", "799 1200 HDMI-1", first_place},
      {"1600 1200 HDMI-1", "16000000000 1200 HDMI-1", first_place},
      {"1600 1200 HDMI-1", "1600 599 HDMI-1", first_place},
      {"1600 1200 HDMI-1", "1600 1200", first_place},
      {"1600 1200 HDMI-1", "1600 1200 HDMI\x01", first_place},
      {"monitor=HDMI-1", "monitor=", [](records::Prefs& p) { p.Monitor.clear(); }},
      {"caption=21", "caption=-1", [](records::Prefs& p) { p.CaptionHeight = 0; }},
      {"name=J\xC3\xB6rg", "name=J\xF6rg", [](records::Prefs& p) { p.LastName.clear(); }},
      {"name=J\xC3\xB6rg", "name=Jorg the thirteen", [](records::Prefs& p) { p.LastName.clear(); }},
      {"name=J\xC3\xB6rg", "name=J\xE2\x82\xACrg", [](records::Prefs& p) { p.LastName.clear(); }},
      {"window=1", "window=yes", [](records::Prefs& p) { p.Windowed = false; }},
      {"clear_view=1", "clear_view=2", [](records::Prefs& p) { p.ClearView = false; }},
      {"place=-40 25 1600 1200 HDMI-1", "place=-40 25 1600 1200 HDMI-1\r", nullptr},
      // A second place for a monitor that has one is ignored.
      {"place=112 84 800 600 1024x768+0+0", "place=112 84 800 600 HDMI-1",
       [](records::Prefs& p) { p.Places.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = records::FormatPrefs(kept);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    records::Prefs expected = kept;
    if (c.lost) c.lost(expected);
    EXPECT_EQ(records::ParsePrefs(text), expected);
  }
}

// A file of before the monitors were told apart: its window on the whole desktop is read
// (all four values or none), and never written again.
TEST(WindowPrefs, AnOldFilesWindowIsReadAndNotWritten) {
  const std::string old =
      "clear_view=0\nwindow=1\nwindow_x=1500\nwindow_y=200\nwindow_width=1000\n"
      "window_height=700\n";
  const records::Prefs prefs = records::ParsePrefs(old);
  EXPECT_EQ((Rect{prefs.OldX, prefs.OldY, prefs.OldWidth, prefs.OldHeight}),
            (Rect{1500, 200, 1000, 700}));
  EXPECT_EQ(records::FormatPrefs(prefs), "clear_view=0\nwindow=1\n");
  std::string damaged = old;
  damaged.replace(damaged.find("window_y=200"), 12, "window_y=2OO");
  EXPECT_EQ(records::ParsePrefs(damaged).OldWidth, 0);
}

// The writer thread takes the newest preferences: of a hundred handed over at once, the file
// holds the last, written far fewer times than it was handed over (a write takes far longer
// than a hand-over).
TEST(WindowPrefs, TheWriterWritesTheNewest) {
  records_test::TempDir dir;
  records::PrefsWriter writer;
  records::Prefs p;
  p.Windowed = true;
  for (int i = 0; i < 100; ++i) {
    p.Places = {{"DP-1", i, 0, 800, 600}};
    writer.Keep(p, dir.Dir());
  }
  writer.Flush();
  EXPECT_EQ(records::LoadPrefs(dir.Dir()), p);
  EXPECT_GE(writer.Writes(), 1u);
  EXPECT_LT(writer.Writes(), 100u);
}

class WindowMode : public CommandsApp {
 protected:
  void F11(platform::TForm& form) {
    backend->KeyDown(form, platform::VK_F11);
    platform::Application.ProcessMessages();
  }
  Rect MainAt() { return backend->ShownAt(*Form1); }
  // The preferences as the file holds them once every write handed over is done.
  records::Prefs Written() {
    FlushPrefs();
    return records::LoadPrefs(dir.Dir());
  }
  // A new run of the program on these monitors, which reads the preferences the run before
  // left and starts as it would: in the mode and on the monitor they remember.
  void Restart(const std::vector<platform::Monitor>& monitors,
               std::optional<platform::Scale> requested_scale = {}) {
    FlushPrefs();
    platform::Application.Shutdown();
    program = {};
    program.RequestedScale = requested_scale;
    UseScreen({monitors[0].bounds.w, monitors[0].bounds.h, 24});
    backend->SetMonitors(monitors);
    backend->SetCaptionHeight(22);
    platform::Application.CreateForm(Form1);
    UseFolder(dir.Dir());
    program.prefs = records::LoadPrefs(dir.Dir());
    Form1->TakeStartMode();
    Form1->Show();
    platform::Application.ProcessMessages();
  }
  void WritePrefs(const std::string& text) {
    FlushPrefs();
    std::ofstream(dir.Path(records::kPrefsFile), std::ios::binary) << text;
  }
  // Where the settings screen must lie: over the play area, from the main window's place.
  Rect PlayAreaOnScreen() const {
    return {Form1->Left + program.OriginX, Form1->Top + program.OriginY, program.Scale.Size(800),
            program.Scale.Size(600)};
  }
};

// The first ordinary window: the largest scale in steps of 1/20 whose window fits the work
// area with a frame, centred on it; F11 again covers the whole screen.
TEST_F(WindowMode, F11GivesTheFirstWindowForTheWorkAreaAndBack) {
  struct Case {
    int work_w, work_h;
    Rect window;
    int scale;
  };
  constexpr int kPanel = 30;  // a panel along the top of the screen
  const Case cases[] = {
      {1024, 738, {72, kPanel + 39, 880, 660}, 22},
      {1920, 1050, {320, kPanel + 45, 1280, 960}, 32},
      {2560, 1400, {400, kPanel + 40, 1760, 1320}, 44},
      {3840, 2120, {560, kPanel + 40, 2720, 2040}, 68},
      {816, 664, {8, kPanel + 32, 800, 600}, 20},  // 800 x 600 and its frame, just
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.work_w << " x " << c.work_h);
    const Rect screen{0, 0, c.work_w, c.work_h + kPanel};
    program = {};
    UseScreen({screen.w, screen.h, 24});
    backend->SetMonitors({{screen, {0, kPanel, c.work_w, c.work_h}}});
    platform::Application.CreateForm(Form1);
    Form1->Show();
    UseFolder(dir.Dir());
    RunFor(1000);  // at the intro
    EXPECT_FALSE(backend->Framed(*Form1));
    F11(*Form1);
    EXPECT_TRUE(backend->Framed(*Form1));
    EXPECT_EQ(MainAt(), c.window);
    EXPECT_EQ(program.Scale.n, c.scale);
    EXPECT_EQ(Form1->DeviceStage(), (Rect{0, 0, c.window.w, c.window.h})) << "no border";
    EXPECT_EQ(backend->MinWidth(*Form1), 800);
    F11(*Form1);
    EXPECT_FALSE(backend->Framed(*Form1));
    EXPECT_EQ(MainAt(), screen);
    EXPECT_EQ(program.Scale, FittingScale(screen.w, screen.h));
  }
}

// F11 acts wherever the keys go: in play, under a question, in the name field, and from the
// settings screen; the name field keeps what was typed.
TEST_F(WindowMode, F11ActsUnderAMessageInTheNameFieldAndFromTheSettingsScreen) {
  enum Where { Play, Question, NameField, Settings };
  for (Where where : {Play, Question, NameField, Settings}) {
    SCOPED_TRACE(testing::Message() << "where " << where);
    Fresh();
    platform::TForm* target = Form1;
    if (where == Question) {
      Key('P');
      Settle();
      Key(platform::VK_ESCAPE);  // the abort question
      RunFor(500);
      ASSERT_TRUE(PanelShown());
    } else if (where == NameField) {
      GameWithOneFreeCell({5, 9});
      Form1->Game.state.Score = 120;
      ClickCell(5, 9);
      Settle();
      ASSERT_TRUE(Form1->Edit1.Visible());
      backend->Type(*Form1, "Ana");
      RunFor(10);
    } else if (where == Settings) {
      Key('T');
      Settle();
      ASSERT_TRUE(Form2->Visible());
      target = Form2;
    }
    const std::string name = Form1->Edit1.Text();
    F11(*target);
    EXPECT_TRUE(Form1->Windowed());
    EXPECT_TRUE(backend->Framed(*Form1));
    F11(*target);
    EXPECT_FALSE(Form1->Windowed());
    // Through both switches the name field kept its text and the keyboard: what is typed
    // next lands after what was typed before.
    if (where == NameField) {
      backend->Type(*Form1, "B");
      RunFor(10);
      EXPECT_EQ(Form1->Edit1.Text(), name + "B");
      EXPECT_EQ(Form1->ActiveEdit(), &Form1->Edit1);
    }
  }
}

// The settings screen covers the play area from where the main window really is, and follows
// it when the window manager moves it or changes its size, without hiding.
TEST_F(WindowMode, TheSettingsScreenFollowsTheMainWindow) {
  F11(*Form1);
  Key('T');
  Settle();
  ASSERT_TRUE(Form2->Visible());
  EXPECT_EQ(backend->ShownAt(*Form2), PlayAreaOnScreen());
  struct Step {
    int left, top, width, height;
  };
  const Step steps[] = {{0, 100, 1024, 668}, {300, 40, 1024, 668}, {20, 30, 900, 700}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.left << ", " << s.top);
    backend->MoveWindow(*Form1, s.left, s.top);
    backend->ResizeWindow(*Form1, s.width, s.height);
    platform::Application.ProcessMessages();
    EXPECT_EQ(backend->ShownAt(*Form2), PlayAreaOnScreen());
    EXPECT_EQ(backend->ShownAt(*Form2).x, s.left + (s.width - 800) / 2);
    EXPECT_TRUE(Form2->Visible());
  }
}

const platform::Monitor kLeft{{0, 0, 1024, 768}, {0, 0, 1024, 768}, "DP-1"};
const platform::Monitor kRight{{1024, 0, 1920, 1080}, {1024, 0, 1920, 1050}, "HDMI-1"};

// Mode and place are written as they change; full screen covers the monitor the window is
// on, F11 from there comes back to the same place, and the place is kept relative to its
// monitor, by the monitor's name.
TEST_F(WindowMode, ModeAndPlaceAreWrittenAsTheyChangeAndMonitorsAreKept) {
  backend->SetMonitors({kLeft, kRight});
  F11(*Form1);
  FlushPrefs();
  EXPECT_EQ(File(records::kPrefsFile),
            "clear_view=0\nwindow=1\nmonitor=DP-1\nplace=112 84 800 600 DP-1\n");
  backend->MoveWindow(*Form1, 1500, 200);
  backend->ResizeWindow(*Form1, 1000, 700);
  platform::Application.ProcessMessages();
  records::Prefs p = Written();
  EXPECT_EQ(p.Monitor, "HDMI-1");
  ASSERT_EQ(p.Places.size(), 2u);
  EXPECT_EQ(p.Places[0], (records::WindowPlace{"HDMI-1", 476, 200, 1000, 700}));
  EXPECT_EQ(p.Places[1], (records::WindowPlace{"DP-1", 112, 84, 800, 600}));
  F11(*Form1);
  EXPECT_EQ(MainAt(), kRight.bounds) << "full screen on the monitor the window was on";
  EXPECT_TRUE(backend->FullScreen(*Form1));
  EXPECT_FALSE(Written().Windowed);
  F11(*Form1);
  EXPECT_EQ(MainAt(), (Rect{1500, 200, 1000, 700})) << "back where it was";
}

// Two monitors over several runs: full screen starts on the monitor remembered, F11 there
// gives the window remembered for it and back; the other monitor's place is never touched;
// a remembered monitor that is gone gives the first.
TEST_F(WindowMode, TwoMonitorsAcrossRuns) {
  WritePrefs(
      "clear_view=0\nwindow=0\nmonitor=HDMI-1\nplace=476 200 1000 700 HDMI-1\n"
      "place=50 60 800 600 DP-1\n");
  const std::string left_place = "place=50 60 800 600 DP-1";
  Restart({kLeft, kRight});
  EXPECT_EQ(MainAt(), kRight.bounds) << "full screen on the remembered second monitor";
  EXPECT_TRUE(backend->FullScreen(*Form1));
  EXPECT_EQ(program.Scale.n, 36) << "1920 x 1080 at 1.8";
  F11(*Form1);
  EXPECT_EQ(MainAt(), (Rect{1500, 200, 1000, 700})) << "the window remembered there";
  F11(*Form1);
  EXPECT_EQ(MainAt(), kRight.bounds);
  FlushPrefs();
  EXPECT_NE(File(records::kPrefsFile).find(left_place + "\n"), std::string::npos)
      << File(records::kPrefsFile);

  // A window on the second monitor with none remembered there: its first window, centred on
  // its work area; the first monitor's place stays.
  WritePrefs("clear_view=0\nwindow=0\nmonitor=HDMI-1\n" + left_place + "\n");
  Restart({kLeft, kRight});
  F11(*Form1);
  EXPECT_EQ(MainAt(), FirstWindowPlace(kRight.work_area, {}));
  EXPECT_EQ(MainAt(), (Rect{1024 + 320, 45, 1280, 960})) << "1.6 fits 1920 x 1050 with a frame";
  FlushPrefs();
  EXPECT_NE(File(records::kPrefsFile).find(left_place + "\n"), std::string::npos)
      << File(records::kPrefsFile);

  // The second monitor gone between runs: the first one, with its own window, and full
  // screen there.
  Restart({kLeft});
  EXPECT_EQ(MainAt(), (Rect{50, 60, 800, 600})) << "the first monitor's own window";
  F11(*Form1);
  EXPECT_EQ(MainAt(), kLeft.bounds);
  WritePrefs("clear_view=0\nwindow=0\nmonitor=HDMI-1\n");
  Restart({kLeft});
  EXPECT_EQ(MainAt(), kLeft.bounds) << "full screen remembered on a monitor that is gone";
  WritePrefs("clear_view=0\nwindow=1\nmonitor=HDMI-1\nplace=476 200 1000 700 HDMI-1\n");
  Restart({kLeft});
  EXPECT_EQ(MainAt(), FirstWindowPlace(kLeft.work_area, {}))
      << "a window remembered only for a monitor that is gone: the first window on the first";
}

// A monitor without a name is told by its bounds; two of the same name by name and bounds.
TEST(Monitors, AreToldByNameElseByBounds) {
  const platform::Monitor plain{{0, 0, 1024, 768}, {0, 0, 1024, 768}, ""};
  const platform::Monitor twin_a{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, "DELL 24"};
  const platform::Monitor twin_b{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}, "DELL 24"};
  EXPECT_EQ(MonitorId({plain, kRight}, 0), "1024x768+0+0");
  EXPECT_EQ(MonitorId({plain, kRight}, 1), "HDMI-1");
  EXPECT_EQ(MonitorId({twin_a, twin_b}, 1), "DELL 24@1920x1080+1920+0");
  EXPECT_EQ(FindMonitor({twin_a, twin_b}, "DELL 24@1920x1080+1920+0"), 1u);
  EXPECT_EQ(FindMonitor({twin_a, twin_b}, "HDMI-1"), std::nullopt);
}

// A remembered window is kept only when its title bar can be taken hold of on a work area,
// it fits there, and at least half of its play area lies on a work area; otherwise it comes
// back centred, at the largest scale in steps of 1/20 that fits when it does not.
TEST_F(WindowMode, ARememberedWindowComesBackWithinReach) {
  constexpr int kPanel = 40, kCaption = 22;
  const platform::Monitor screen{{0, 0, 1024, 768}, {0, kPanel, 1024, 768 - kPanel}, ""};
  const Rect centred{112, kPanel + kCaption + (768 - kPanel - kCaption - 600) / 2, 800, 600};
  // At 1.15, the largest that fits the 1024 x 706 below the caption.
  const Rect largest{52, kPanel + kCaption + (768 - kPanel - kCaption - 690) / 2, 920, 690};
  struct Case {
    Rect remembered, restored;
    int requested_scale;  // in twentieths, 0: none
  };
  const Case cases[] = {
      {{100, -500, 800, 600}, centred, 0},         // the caption above the screen
      {{100, 0, 800, 600}, centred, 0},            // the caption under the panel
      {{100, kPanel + 10, 800, 600}, centred, 0},  // half the caption under it
      {{40, 40, 2400, 1800}, largest, 60},         // at scale 3, far larger
      {{1000, 200, 800, 600}, centred, 0},         // 24 px of the caption on it
      {{100, kPanel + kCaption, 800, 600}, {100, kPanel + kCaption, 800, 600}, 0},
      {{960, 300, 800, 600}, centred, 0},   // 64 px of the caption, but not of the play area
      {{-736, 100, 800, 600}, centred, 0},  // the same at the left
      {{100, 700, 800, 600}, centred, 0},   // 68 of the play area's 600 rows on screen
      {{524, 100, 800, 600}, {524, 100, 800, 600}, 0},  // 500 of its 800 columns on it
      {{100, 400, 800, 600}, {100, 400, 800, 600}, 0},  // 368 of its rows
      {{100, 100, 900, 640}, {100, 100, 900, 640}, 0},  // fits with its caption
      {{0, 100, 1000, 720}, largest, 0},                // too tall with its caption
      {{100, -500, 1000, 700}, {12, kPanel + kCaption + 3, 1000, 700}, 0},  // fits, centred
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remembered.x << ", " << c.remembered.y << " "
                                    << c.remembered.w << " x " << c.remembered.h);
    const Rect& r = c.remembered;
    WritePrefs("clear_view=0\nwindow=1\nplace=" + std::to_string(r.x) + " " + std::to_string(r.y) +
               " " + std::to_string(r.w) + " " + std::to_string(r.h) +
               " 1024x768+0+0\ncaption=22\n");
    Restart({screen},
            c.requested_scale ? std::optional(platform::Scale{c.requested_scale}) : std::nullopt);
    EXPECT_EQ(MainAt(), c.restored);
    EXPECT_TRUE(WithinReach({screen}, MainAt(), kCaption));
    if (c.requested_scale) {
      EXPECT_EQ(program.Scale.n, 23) << "the largest scale that fits 1024 x 706 below the caption";
    }
  }
}

// A monitor that goes while the game runs: the window on it comes back within reach on the
// one left, full screen covers that one.
TEST_F(WindowMode, AMonitorThatGoesBringsTheWindowBack) {
  backend->SetMonitors({kLeft, kRight});
  backend->SetCaptionHeight(22);
  F11(*Form1);
  backend->MoveWindow(*Form1, 1500, 200);
  platform::Application.ProcessMessages();
  backend->ChangeMonitors({kLeft});
  platform::Application.ProcessMessages();
  const Rect centred{112, 22 + (768 - 22 - 600) / 2, 800, 600};
  EXPECT_EQ(MainAt(), centred);
  EXPECT_EQ(Written().Places.front(), (records::WindowPlace{"DP-1", 112, 95, 800, 600}));
  backend->ChangeMonitors({kLeft, kRight});
  platform::Application.ProcessMessages();
  EXPECT_EQ(MainAt(), centred) << "a window within reach stays where it is";
  backend->MoveWindow(*Form1, 1500, 200);
  platform::Application.ProcessMessages();
  F11(*Form1);
  ASSERT_EQ(MainAt(), kRight.bounds);
  backend->ChangeMonitors({kLeft});
  platform::Application.ProcessMessages();
  EXPECT_EQ(MainAt(), kLeft.bounds);
  EXPECT_TRUE(backend->FullScreen(*Form1));
}

}  // namespace
