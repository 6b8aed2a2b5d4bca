// The two modes of the main window: the first ordinary window on a work area, F11 at any
// moment and back, the settings screen over the play area wherever the main window stands,
// monitors side by side, and the window's mode and place in the preferences file.
#include <gtest/gtest.h>

#include <string>

#include "commands_app.h"
#include "platform/keys.h"
#include "records/prefs.h"

namespace {

using platform::Rect;

TEST(WindowPrefs, RoundTripAndADamagedValueDropsOnlyWhatItSpoils) {
  const records::Prefs kept{true, true, -40, 25, 1600, 1200};
  EXPECT_EQ(records::ParsePrefs(records::FormatPrefs(kept)), kept);
  const records::Prefs full{false, false, 0, 0, 0, 0};
  EXPECT_EQ(records::FormatPrefs(full), "clear_view=0\n") << "the file of one line stays";
  // One line of the saved file damaged: the place needs all four values, the rest stays.
  struct Case {
    std::string from, to;
    records::Prefs expected;
  };
  const records::Prefs no_place{true, true, 0, 0, 0, 0};
  const Case cases[] = {
      {"window_x=-40", "window_x=-4O", no_place},
      {"window_y=25", "window_y=", no_place},
      {"window_y=25", "window_y=+25", no_place},
      {"window_width=1600", "window_width=799", no_place},
      {"window_width=1600", "window_width=16000000000", no_place},
      {"window_height=1200", "window_height=12 00", no_place},
      {"window_height=1200", "window_height=599", no_place},
      {"window=1", "window=yes", {true, false, -40, 25, 1600, 1200}},
      {"clear_view=1", "clear_view=2", {false, true, -40, 25, 1600, 1200}},
      {"window_x=-40", "window_x=-40\r", kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = records::FormatPrefs(kept);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    EXPECT_EQ(records::ParsePrefs(text), c.expected);
  }
}

class WindowMode : public CommandsApp {
 protected:
  void F11(platform::TForm& form) {
    backend->KeyDown(form, platform::VK_F11);
    platform::Application.ProcessMessages();
  }
  Rect MainAt() { return backend->ShownAt(*Form1); }
  // Where the settings screen must lie: over the play area, from the main window's place.
  Rect PlayAreaOnScreen() const {
    return {Form1->Left + program.OriginX, Form1->Top + program.OriginY, 800 * program.Scale,
            600 * program.Scale};
  }
};

// The first ordinary window: the largest whole scale whose window fits the work area with a
// frame, centred on it; F11 again covers the whole screen.
TEST_F(WindowMode, F11GivesTheFirstWindowForTheWorkAreaAndBack) {
  struct Case {
    int work_w, work_h;
    Rect window;
    int scale;
  };
  constexpr int kPanel = 30;  // a panel along the top of the screen
  const Case cases[] = {
      {1024, 738, {112, kPanel + 69, 800, 600}, 1},
      {1920, 1050, {560, kPanel + 225, 800, 600}, 1},
      {2560, 1400, {480, kPanel + 100, 1600, 1200}, 2},
      {3840, 2120, {720, kPanel + 160, 2400, 1800}, 3},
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
    EXPECT_EQ(program.Scale, c.scale);
    EXPECT_EQ(Form1->DeviceStage(), (Rect{0, 0, c.window.w, c.window.h})) << "no border";
    EXPECT_EQ(backend->MinWidth(*Form1), 800);
    F11(*Form1);
    EXPECT_FALSE(backend->Framed(*Form1));
    EXPECT_EQ(MainAt(), screen);
    EXPECT_EQ(program.Scale, ChooseScale(0, screen.w, screen.h));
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

// Mode and place are written at once; full screen covers the monitor the window is on, and
// F11 from there comes back to the same place.
TEST_F(WindowMode, ModeAndPlaceAreWrittenAtOnceAndMonitorsAreKept) {
  const Rect left{0, 0, 1024, 768}, right{1024, 0, 1920, 1080};
  backend->SetMonitors({{left, left}, {right, right}});
  F11(*Form1);
  EXPECT_EQ(File(records::kPrefsFile),
            "clear_view=0\nwindow=1\nwindow_x=112\nwindow_y=84\nwindow_width=800\n"
            "window_height=600\n");
  backend->MoveWindow(*Form1, 1500, 200);
  backend->ResizeWindow(*Form1, 1000, 700);
  platform::Application.ProcessMessages();
  EXPECT_EQ(records::LoadPrefs(dir.Dir()), (records::Prefs{false, true, 1500, 200, 1000, 700}));
  F11(*Form1);
  EXPECT_EQ(MainAt(), right) << "full screen on the monitor the window was on";
  EXPECT_EQ(records::LoadPrefs(dir.Dir()), (records::Prefs{false, false, 1500, 200, 1000, 700}));
  F11(*Form1);
  EXPECT_EQ(MainAt(), (Rect{1500, 200, 1000, 700})) << "back where it was";
}

}  // namespace
