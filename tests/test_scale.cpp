// SPDX-License-Identifier: GPL-3.0-or-later
// The play area at its scale in steps of 1/20: the scale each window size gets, cells, the
// hit test and the readouts at 1.8, 2 and 2.35, a scaled frame against the scale-1 one, and a
// window that changes size.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "main_window_app.h"
#include "platform/headless.h"

namespace {

using platform::Bitmap;
using platform::Color;

TEST(Scale, TheLargestScaleInTwentiethsThatFitsUnlessThePlayerChoseOne) {
  struct Case {
    int requested;  // in twentieths, 0: none
    int width, height;
    int scale;
    bool said;  // a line on stderr
  };
  const Case cases[] = {
      {0, 1024, 768, 25, false},   {0, 1920, 1080, 36, false},  {0, 2560, 1440, 48, false},
      {0, 3840, 2160, 72, false},  {0, 1366, 768, 25, false},   {0, 640, 480, 20, false},
      {0, 839, 629, 20, false},    {0, 840, 630, 21, false},    {20, 3840, 2160, 20, false},
      {47, 3840, 2160, 47, false}, {72, 3840, 2160, 72, false}, {80, 3840, 2160, 72, true},
      {40, 1024, 768, 25, true},   {180, 800, 600, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested << " on " << c.width << " x " << c.height);
    program = {};  // each the first window of a run
    testing::internal::CaptureStderr();
    const std::optional<platform::Scale> requested =
        c.requested ? std::optional(platform::Scale{c.requested}) : std::nullopt;
    EXPECT_EQ(ChooseScale(requested, c.width, c.height).n, c.scale);
    EXPECT_EQ(testing::internal::GetCapturedStderr().empty(), !c.said);
  }
  testing::internal::CaptureStderr();
  program = {};
  ChooseScale(platform::Scale{47}, 1920, 1080);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "calvorin: a scale of 2.35 does not fit a 1920 x 1080 window; using 1.8\n");
  EXPECT_EQ(ParseScale("3")->n, 60);
  EXPECT_EQ(ParseScale("1.8")->n, 36);
  for (const char* bad : {"", "0", "-2", "2x", " 2", "99999999999", "1.01", "0.5", "1e1"})
    EXPECT_FALSE(ParseScale(bad)) << bad;
}

// One run whose window keeps changing size: the line is said when the choice stops fitting,
// not at every step of a drag while it still does not, and again once it fit.
TEST(Scale, TheFallbackIsSaidOnceUntilTheChoiceFitsAgain) {
  struct Case {
    int width, height;
    int scale;
    bool said;
  };
  const Case cases[] = {
      {3840, 2160, 72, true},  {3840, 2100, 70, false}, {3000, 2000, 66, false},
      {1024, 768, 25, false},  {3840, 2400, 80, false}, {3840, 2160, 72, true},
      {3840, 2160, 72, false},
  };
  program = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChooseScale(platform::Scale{80}, c.width, c.height).n, c.scale);
    EXPECT_EQ(testing::internal::GetCapturedStderr().empty(), !c.said);
  }
}

TEST(Scale, AJunkValueInTheEnvironmentIsSaidInOneLine) {
  struct Case {
    const char* value;
    int scale;  // in twentieths, 0: none
    bool said;
  };
  const Case cases[] = {{nullptr, 0, false}, {"", 0, false},      {"2", 40, false},
                        {"1.5", 30, false},  {"2.35", 47, false}, {"abc", 0, true},
                        {"0", 0, true},      {"5000", 0, true},   {"-1", 0, true},
                        {"1.33", 0, true},   {"1,5", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    testing::internal::CaptureStderr();
    const std::optional<platform::Scale> got = ScaleFromEnvironment(c.value);
    EXPECT_EQ(got ? got->n : 0, c.scale);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.said ? 1 : 0) << said;
    if (c.said) {
      EXPECT_NE(said.find(c.value), std::string::npos) << said;
      EXPECT_NE(said.find("from 1 to 1000 in steps of 0.05"), std::string::npos)
          << "the rule is said: " << said;
    }
  }
}

// Whether got is a colour the pixels of one around logical (x, y) could blend to: each
// channel within theirs, radius pixels either way.
::testing::AssertionResult AmongTheNeighbours(const Bitmap& one, int x, int y, Color got,
                                              int radius = 1) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int ny = std::max(0, y - radius); ny <= std::min(one.Height() - 1, y + radius); ++ny)
    for (int nx = std::max(0, x - radius); nx <= std::min(one.Width() - 1, x + radius); ++nx) {
      const Color p = one.Pixel(nx, ny);
      const int ch[3] = {p.r, p.g, p.b};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], ch[k]);
        hi[k] = std::max(hi[k], ch[k]);
      }
    }
  const int ch[3] = {got.r, got.g, got.b};
  for (int k = 0; k < 3; ++k)
    if (ch[k] < lo[k] || ch[k] > hi[k])
      return ::testing::AssertionFailure()
             << "channel " << k << " is " << ch[k] << ", its neighbours " << lo[k] << ".." << hi[k]
             << " around " << x << "," << y;
  return ::testing::AssertionSuccess();
}

class Scaled : public MainWindowApp {
 protected:
  // The program on a screen of this size, at the scale it chooses (or the one asked for),
  // ready, with a known queue in the preview.
  void ReadyOn(platform::ScreenInfo s, std::optional<platform::Scale> requested = {}) {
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
  // Where a logical edge of the play area lies on the screen.
  int DeviceX(int x) const { return program.OriginX + program.Scale.Edge(x - program.OriginX); }
  int DeviceY(int y) const { return program.OriginY + program.Scale.Edge(y - program.OriginY); }
  // The middle of a logical pixel's square on the screen.
  int MiddleX(int x) const { return (DeviceX(x) + DeviceX(x + 1) - 1) / 2; }
  int MiddleY(int y) const { return (DeviceY(y) + DeviceY(y + 1) - 1) / 2; }
};

TEST_F(Scaled, OriginsFollowTheScreen) {
  struct Case {
    platform::ScreenInfo screen;
    int scale, x, y;
  };
  const Case cases[] = {{{1024, 768, 24}, 25, 12, 9},
                        {{1920, 1080, 24}, 36, 240, 0},
                        {{2560, 1440, 24}, 48, 320, 0},
                        {{3840, 2160, 24}, 72, 480, 0},
                        {{1366, 768, 24}, 25, 183, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
    ReadyOn(c.screen);
    EXPECT_EQ(program.Scale.n, c.scale);
    EXPECT_EQ(program.OriginX, c.x);
    EXPECT_EQ(program.OriginY, c.y);
    EXPECT_EQ(Form1->DeviceStage(), (platform::Rect{c.x, c.y, 40 * c.scale, 30 * c.scale}));
    EXPECT_EQ(Form1->Frame().Width(), 40 * c.scale) << "a frame of the play area alone";
  }
}

TEST_F(Scaled, CellsHitTestAndReadoutsAreTheScaleOneOnesEnlarged) {
  for (int n : {36, 47, 40}) {
    SCOPED_TRACE(testing::Message() << "scale " << n << "/20");
    ReadyOn({3840, 2160, 24}, platform::Scale{n});
    ASSERT_EQ(program.Scale.n, n);
    // Every cell shows the empty-cell picture, enlarged: the middle of each logical pixel's
    // square takes its colour from that pixel and its neighbours.
    const Bitmap& empty = Form1->Image3.Picture();
    const game::Point o = Form1->Game.board.Origin(5, 9);
    const int cx = program.OriginX + o.x, cy = program.OriginY + o.y;
    for (int y = 1; y < 50; y += 3)
      for (int x = 1; x < 59; x += 2) {
        bool keyed = false;  // the board shows through around the key's pixels
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            keyed |= empty.Pixel(x + dx, y + dy) == empty.TransparentColor();
        if (keyed) continue;
        ASSERT_TRUE(
            AmongTheNeighbours(empty, x, y, Window().Pixel(MiddleX(cx + x), MiddleY(cy + y))));
      }
    // The readouts: the score's digits, enlarged.
    Form1->nr(8, Form1->scorul, 10);
    platform::Application.ProcessMessages();
    const Bitmap& score = Form1->scorul.Picture();
    int lit = 0;
    for (int y = 1; y < 17; ++y)
      for (int x = 1; x < 129; ++x) {
        bool keyed = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            keyed |= score.Pixel(x + dx, y + dy) == score.TransparentColor();
        if (keyed) continue;
        ++lit;
        ASSERT_TRUE(AmongTheNeighbours(
            score, x, y,
            Window().Pixel(MiddleX(Form1->scorul.Left() + x), MiddleY(Form1->scorul.Top() + y))));
      }
    EXPECT_GT(lit, 20) << "the digits' strokes were looked at";
    // A click 28 logical pixels from a cell's middle places there; 29 does not, to the
    // screen pixel: the last of the 28th logical pixel's square places, the first of the
    // 29th's does not.
    Form1->Game.StartNewGame();
    RunFor(2000);
    for (int r : {3, 5, 7, 9, 11})
      if (Form1->Game.board.At(5, r) != game::EmptyCell) Form1->Game.board.At(5, r) = 1;
    Form1->Game.board.At(5, 9) = game::EmptyCell;
    const int mx = cx + 30, my = cy + 25;
    for (const auto& [device_x, places] :
         {std::pair{DeviceX(mx + 29), false}, std::pair{DeviceX(mx + 29) - 1, true}}) {
      backend->MouseDown(*Form1, device_x, MiddleY(my));
      backend->MouseUp(*Form1, device_x, MiddleY(my));
      RunFor(1500);
      EXPECT_EQ(Form1->Game.board.At(5, 9) != game::EmptyCell, places)
          << "screen x " << device_x << ", logical " << mx + 29 << " begins at "
          << DeviceX(mx + 29);
    }
  }
}

TEST_F(Scaled, OneCellChangedPresentsThatCellAloneAtItsScale) {
  for (int n : {72, 36, 47}) {
    SCOPED_TRACE(testing::Message() << "scale " << n << "/20");
    ReadyOn({3840, 2160, 24}, platform::Scale{n});
    const game::Point o = Form1->Game.board.Origin(5, 9);
    Form1->DrawCellPicture(2, false, o.x, o.y);
    platform::Application.ProcessMessages();
    const auto& presented = backend->LastPresented(*Form1);
    ASSERT_EQ(presented.size(), 1u);
    // The cell and the logical pixel around it, which its smooth enlargement reaches into.
    const int x = program.OriginX + o.x - 1, y = program.OriginY + o.y - 1;
    EXPECT_EQ(presented[0], (platform::Rect{DeviceX(x), DeviceY(y), DeviceX(x + 62) - DeviceX(x),
                                            DeviceY(y + 53) - DeviceY(y)}));
  }
}

// At 2.35 every screen pixel but the text's takes its colour from the scale-1 frame's pixels
// around the logical pixel it belongs to: nothing moved, nothing seams.
TEST_F(Scaled, AScaledFrameIsTheScaleOneFrameEnlargedButForText) {
  ReadyOn({3840, 2160, 24}, platform::Scale{20});
  Form1->ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  const Bitmap one = Form1->Frame();
  const platform::Rect text{Form1->Label1.Left() - program.OriginX,
                            Form1->Label1.Top() - program.OriginY, Form1->Label1.Width(),
                            Form1->Label1.Height()};
  const platform::Scale s{47};
  ReadyOn({3840, 2160, 24}, s);
  Form1->ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  const Bitmap& big = Form1->Frame();
  ASSERT_EQ(big.Width(), 1880);
  ASSERT_EQ(big.Height(), 1410);
  int differing = 0, text_pixels = 0;
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) {
      const int lx = s.Pixel(x), ly = s.Pixel(y);
      if (text.Contains(lx, ly)) {
        text_pixels += !(big.Pixel(x, y) == one.Pixel(lx, ly));
        continue;
      }
      // A keyed picture's outline blends with what lies beneath it, which its own pixels
      // hide at scale 1: two pixels around.
      if (!AmongTheNeighbours(one, lx, ly, big.Pixel(x, y), 2)) {
        if (++differing < 5)
          ADD_FAILURE() << AmongTheNeighbours(one, lx, ly, big.Pixel(x, y), 2).message() << " at "
                        << x << "," << y;
      }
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
  backend->MouseDown(*Form1, MiddleX(program.OriginX + o.x + 30),
                     MiddleY(program.OriginY + o.y + 25));
  backend->ResizeWindow(*Form1, 2560, 1440);
  RunFor(3000);
  EXPECT_NE(Form1->Game.board.At(1, 5), game::EmptyCell) << "the move was played out";
  EXPECT_FALSE(Form1->Game.state.Busy);
  EXPECT_EQ(program.Scale.n, 48);
  EXPECT_EQ(program.OriginX, 320);
  EXPECT_EQ(program.OriginY, 0);
  EXPECT_EQ(Form1->bplay.Left(), 320 + 321) << "the controls follow the origin";
  // All of the new window shows the play area, centred, and black around it.
  const Bitmap& board = Form1->Image1.Picture();
  EXPECT_EQ(Window().Width(), 2560);
  EXPECT_TRUE(AmongTheNeighbours(board, 400, 20, Window().Pixel(MiddleX(320 + 400), MiddleY(20))));
  EXPECT_TRUE(AmongTheNeighbours(board, 30, 300, Window().Pixel(MiddleX(320 + 30), MiddleY(300))));
  EXPECT_EQ(Window().Pixel(310, 700), Color{}) << "black beside the play area";
  EXPECT_EQ(Window().Pixel(2250, 700), Color{}) << "black beside the play area";
  EXPECT_TRUE(AmongTheNeighbours(board, 799, 291, Window().Pixel(2239, 700)))
      << "the play area's last column";
}

}  // namespace
