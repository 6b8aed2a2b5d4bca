// SPDX-License-Identifier: GPL-3.0-or-later
// The play area at an integer scale: the scale each window size gets, cells, the hit test and
// the readouts at scales 2 and 3, a scaled frame against the scale-1 one, and a window that
// changes size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main_window_app.h"
#include "platform/headless.h"

namespace {

using platform::Bitmap;
using platform::Color;

TEST(Scale, TheLargestWholeScaleThatFitsUnlessThePlayerChoseOne) {
  struct Case {
    int requested, width, height;
    int scale;
    bool said;  // a line on stderr
  };
  const Case cases[] = {
      {0, 1024, 768, 1, false},  {0, 1920, 1080, 1, false}, {0, 2560, 1440, 2, false},
      {0, 3840, 2160, 3, false}, {0, 640, 480, 1, false},   {1, 3840, 2160, 1, false},
      {2, 3840, 2160, 2, false}, {3, 3840, 2160, 3, false}, {4, 3840, 2160, 3, true},
      {2, 1024, 768, 1, true},   {9, 800, 600, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested << " on " << c.width << " x " << c.height);
    program = {};  // each the first window of a run
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChooseScale(c.requested, c.width, c.height), c.scale);
    EXPECT_EQ(testing::internal::GetCapturedStderr().empty(), !c.said);
  }
  EXPECT_EQ(ParseScale("3"), 3);
  for (const char* bad : {"", "0", "-2", "2x", " 2", "99999999999"})
    EXPECT_EQ(ParseScale(bad), 0) << bad;
}

// One run whose window keeps changing size: the line is said when the scale used instead of
// the choice is new, never again for the same one.
TEST(Scale, TheFallbackIsSaidOnceAndAgainOnlyWhenItChanges) {
  struct Case {
    int width, height;
    int scale;
    bool said;
  };
  const Case cases[] = {
      {3840, 2160, 3, true}, {3840, 2100, 3, false}, {3000, 2000, 3, false}, {1024, 768, 1, true},
      {1000, 700, 1, false}, {3840, 2400, 4, false}, {3840, 2160, 3, true},  {3840, 2160, 3, false},
  };
  program = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChooseScale(4, c.width, c.height), c.scale);
    EXPECT_EQ(testing::internal::GetCapturedStderr().empty(), !c.said);
  }
}

TEST(Scale, AJunkValueInTheEnvironmentIsSaidInOneLine) {
  struct Case {
    const char* value;
    int scale;
    bool said;
  };
  const Case cases[] = {{nullptr, 0, false}, {"", 0, false},    {"2", 2, false}, {"abc", 0, true},
                        {"0", 0, true},      {"5000", 0, true}, {"-1", 0, true}, {"1.5", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ScaleFromEnvironment(c.value), c.scale);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.said ? 1 : 0) << said;
    if (c.said) {
      EXPECT_NE(said.find(c.value), std::string::npos) << said;
      EXPECT_NE(said.find("from 1 to 1000"), std::string::npos) << "the limit is said: " << said;
    }
  }
}

class Scaled : public MainWindowApp {
 protected:
  // The program on a screen of this size, at the scale it chooses (or the one asked for),
  // ready, with a known queue in the preview.
  void ReadyOn(platform::ScreenInfo s, int requested = 0) {
    program = {};
    program.RequestedScale = requested;
    UseScreen(s);
    std::filesystem::remove(dir.Path(records::kSavedGameFile));  // a game left by the last one
    platform::Application.CreateForm(Form1);
    program.ScoresDir = dir.Dir();
    Form1->Show();
    program.options = {1, 1, 1};
    RunFor(4500);
    ASSERT_FALSE(Form1->Game.state.Busy);
    Form1->Game.SeedRandom(5);
    Form1->Game.InitPieceQueue();
    Form1->DrawPreview();
    platform::Application.ProcessMessages();
  }
  const Bitmap& Window() { return backend->WindowImage(*Form1); }
  // Where a logical point of the play area lies on the screen.
  int DeviceX(int x) const { return program.OriginX + program.Scale * (x - program.OriginX); }
  int DeviceY(int y) const { return program.OriginY + program.Scale * (y - program.OriginY); }
};

TEST_F(Scaled, OriginsFollowTheScreen) {
  struct Case {
    platform::ScreenInfo screen;
    int scale, x, y;
  };
  const Case cases[] = {{{1024, 768, 24}, 1, 112, 84},
                        {{1920, 1080, 24}, 1, 560, 240},
                        {{2560, 1440, 24}, 2, 480, 120},
                        {{3840, 2160, 24}, 3, 720, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
    ReadyOn(c.screen);
    EXPECT_EQ(program.Scale, c.scale);
    EXPECT_EQ(program.OriginX, c.x);
    EXPECT_EQ(program.OriginY, c.y);
    EXPECT_EQ(Form1->DeviceStage(), (platform::Rect{c.x, c.y, 800 * c.scale, 600 * c.scale}));
    EXPECT_EQ(Form1->Frame().Width(), 800 * c.scale) << "a frame of the play area alone";
  }
}

TEST_F(Scaled, CellsHitTestAndReadoutsAreTheScaleOneOnesScaled) {
  for (int k : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "scale " << k);
    ReadyOn({3840, 2160, 24}, k);
    ASSERT_EQ(program.Scale, k);
    // Every cell shows the empty-cell picture, each pixel a k x k square.
    const Bitmap& empty = Form1->Image3.Picture();
    const game::Point o = Form1->Game.board.Origin(5, 9);
    const int cx = program.OriginX + o.x, cy = program.OriginY + o.y;
    for (int y = 0; y < 51; y += 5)
      for (int x = 0; x < 60; x += 3) {
        if (empty.Pixel(x, y) == empty.TransparentColor()) continue;
        for (int d : {0, k - 1})
          ASSERT_EQ(Window().Pixel(DeviceX(cx + x) + d, DeviceY(cy + y) + d), empty.Pixel(x, y))
              << x << "," << y;
      }
    // The readouts: the score's digits, scaled.
    Form1->nr(8, Form1->scorul, 10);
    platform::Application.ProcessMessages();
    const Bitmap& score = Form1->scorul.Picture();
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 130; ++x) {
        if (score.Pixel(x, y) == score.TransparentColor()) continue;
        ASSERT_EQ(Window().Pixel(DeviceX(Form1->scorul.Left() + x) + k - 1,
                                 DeviceY(Form1->scorul.Top() + y)),
                  score.Pixel(x, y))
            << x << "," << y;
      }
    // A click 28 logical pixels from a cell's middle places there; 29 does not.
    Form1->Game.StartNewGame();
    RunFor(2000);
    for (int r : {3, 5, 7, 9, 11})
      if (Form1->Game.board.At(5, r) != game::EmptyCell) Form1->Game.board.At(5, r) = 1;
    Form1->Game.board.At(5, 9) = game::EmptyCell;
    const int mx = cx + 30, my = cy + 25;
    for (int d : {29, 28}) {
      // Logical (mx + d, my): the device pixels of that logical pixel's square.
      backend->MouseDown(*Form1, DeviceX(mx + d) + k - 1, DeviceY(my));
      backend->MouseUp(*Form1, DeviceX(mx + d) + k - 1, DeviceY(my));
      RunFor(1500);
      EXPECT_EQ(Form1->Game.board.At(5, 9) != game::EmptyCell, d == 28) << d << " pixels away";
    }
  }
}

TEST_F(Scaled, OneCellChangedPresentsThatCellAloneAtItsScale) {
  ReadyOn({3840, 2160, 24});
  ASSERT_EQ(program.Scale, 3);
  const game::Point o = Form1->Game.board.Origin(5, 9);
  Form1->DrawCellPicture(2, false, o.x, o.y);
  platform::Application.ProcessMessages();
  const auto& presented = backend->LastPresented(*Form1);
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0], (platform::Rect{DeviceX(program.OriginX + o.x),
                                          DeviceY(program.OriginY + o.y), 180, 153}));
}

TEST_F(Scaled, AScaledFrameIsTheScaleOneFrameReplicatedButForText) {
  ReadyOn({3840, 2160, 24}, 1);
  Form1->ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  const Bitmap one = Form1->Frame();
  const platform::Rect text{Form1->Label1.Left() - program.OriginX,
                            Form1->Label1.Top() - program.OriginY, Form1->Label1.Width(),
                            Form1->Label1.Height()};
  ReadyOn({3840, 2160, 24}, 3);
  Form1->ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  const Bitmap& three = Form1->Frame();
  ASSERT_EQ(three.Width(), 3 * one.Width());
  ASSERT_EQ(three.Height(), 3 * one.Height());
  int differing = 0, text_pixels = 0;
  for (int y = 0; y < three.Height(); ++y)
    for (int x = 0; x < three.Width(); ++x) {
      if (text.Contains(x / 3, y / 3)) {
        text_pixels += !(three.Pixel(x, y) == one.Pixel(x / 3, y / 3));
        continue;
      }
      differing += !(three.Pixel(x, y) == one.Pixel(x / 3, y / 3));
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(text_pixels, 0) << "the text is rendered anew at its scale, not enlarged";
}

TEST_F(Scaled, AWindowThatChangesSizeRescalesAndAMoveGoesOn) {
  ReadyOn({1024, 768, 24});
  Form1->Game.StartNewGame();
  RunFor(2000);
  // A move is under way when the window manager makes the window larger.
  const game::Point o = Form1->Game.board.Origin(1, 5);
  Form1->Game.board.At(1, 5) = game::EmptyCell;
  backend->MouseDown(*Form1, program.OriginX + o.x + 30, program.OriginY + o.y + 25);
  backend->ResizeWindow(*Form1, 2560, 1440);
  RunFor(3000);
  EXPECT_NE(Form1->Game.board.At(1, 5), game::EmptyCell) << "the move was played out";
  EXPECT_FALSE(Form1->Game.state.Busy);
  EXPECT_EQ(program.Scale, 2);
  EXPECT_EQ(program.OriginX, 480);
  EXPECT_EQ(program.OriginY, 120);
  EXPECT_EQ(Form1->bplay.Left(), 480 + 321) << "the controls follow the origin";
  // All of the new window shows the play area, centred, and black around it.
  const Bitmap& board = Form1->Image1.Picture();
  EXPECT_EQ(Window().Width(), 2560);
  EXPECT_EQ(Window().Pixel(480 + 2 * 400, 120 + 2 * 20), board.Pixel(400, 20));
  EXPECT_EQ(Window().Pixel(470, 700), Color{}) << "black beside the play area";
}

}  // namespace
