// SPDX-License-Identifier: GPL-3.0-or-later
// The preview strip: its resting picture after start-up and the scroll after a placement,
// frame by frame on the virtual clock, read back from the strip's bitmap.
#include <gtest/gtest.h>

#include "expected_pictures.h"
#include "main_window_app.h"
#include "media/assets.h"

using expected::FirstDifference;
using expected::Strip;
using platform::Bitmap;

namespace {

class Preview : public MainWindowApp {
 protected:
  void SetUp() override {
    MainWindowApp::SetUp();
    StartReady();
  }
  // The arrangement of a frame drawn at offset y, as the queue stands now.
  static Bitmap Frame(int y, bool show_next = true) {
    const game::PieceQueue& q = Form1->Game.queue;
    if (!show_next) return Strip({{q.CurrentPiece, y + 80}, {q.PlacedPiece, y + 160}});
    return Strip({{q.ThirdPiece, y - 80},
                  {q.NextPiece, y},
                  {q.CurrentPiece, y + 80},
                  {q.PlacedPiece, y + 160}});
  }
  const Bitmap& Shown() const { return Form1->next3.Picture(); }
  // The queue after a placement: the placed colour went out, a new third came in.
  void Placed(std::uint8_t placed, std::uint8_t current, std::uint8_t next, std::uint8_t third) {
    Form1->Game.queue = {current, next, third, placed};
  }
};

TEST_F(Preview, AfterAScrollTheTilesRestOnePixelLowerThanAtStartUp) {
  const game::PieceQueue q = Form1->Game.queue;
  EXPECT_EQ(FirstDifference(Shown(),
                            Strip({{q.ThirdPiece, 0}, {q.NextPiece, 80}, {q.CurrentPiece, 160}})),
            std::nullopt);
  // The same three pieces after a scroll that brought the current one back in.
  Form1->Game.queue = q;
  Form1->Game.queue.PlacedPiece = q.CurrentPiece;
  Form1->StartPreviewScroll();
  RunFor(210);
  EXPECT_EQ(FirstDifference(Shown(),
                            Strip({{q.ThirdPiece, 1}, {q.NextPiece, 81}, {q.CurrentPiece, 161}})),
            std::nullopt);
}

TEST_F(Preview, StartUpWithoutShowNextShowsOnlyTheCurrentPiece) {
  StartReady({1, 0, 1});
  EXPECT_EQ(FirstDifference(Shown(), Strip({{Form1->Game.queue.CurrentPiece, 160}})), std::nullopt);
}

TEST_F(Preview, EveryFrameMovesTheTilesFourPixelsDown) {
  Placed(3, 2, 5, 7);
  Form1->StartPreviewScroll();
  EXPECT_EQ(Form1->ScrollOffset, 1);
  for (int k = 1; k <= 21; ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    EXPECT_TRUE(Form1->Timer2.Enabled());
    RunFor(10);
    const int y = 4 * k - 3;
    EXPECT_EQ(FirstDifference(Shown(), Frame(y)), std::nullopt);
    EXPECT_EQ(Form1->ScrollOffset, y + 4);
  }
  EXPECT_FALSE(Form1->Timer2.Enabled()) << "the scroll ends after 21 frames";
  EXPECT_EQ(Form1->ScrollOffset, 85);
  // Frame 21: the new third at 1, the others one slot lower, the placed one gone.
  const Bitmap last = Strip({{7, 1}, {5, 81}, {2, 161}});
  EXPECT_EQ(FirstDifference(Shown(), last), std::nullopt);
  RunFor(1000);
  EXPECT_EQ(FirstDifference(Shown(), last), std::nullopt) << "the last frame stays";
  EXPECT_EQ(Form1->ScrollOffset, 85);
}

TEST_F(Preview, FirstFrameHasTheOldPiecesOneSlotHigher) {
  Placed(3, 2, 5, 7);
  Form1->StartPreviewScroll();
  RunFor(10);
  // The placed piece still at 161, the new third just out of sight above.
  EXPECT_EQ(FirstDifference(Shown(), Strip({{5, 1}, {2, 81}, {3, 161}})), std::nullopt);
}

TEST_F(Preview, WithoutAnimationEveryFrameIsTheLastOne) {
  program.options.Animate = 0;
  Placed(6, 1, 4, 2);
  Form1->StartPreviewScroll();
  for (int k = 1; k <= 21; ++k) {
    RunFor(10);
    EXPECT_EQ(FirstDifference(Shown(), Frame(81)), std::nullopt) << "frame " << k;
  }
  EXPECT_FALSE(Form1->Timer2.Enabled()) << "the same 21 ticks as with the animation";
  EXPECT_EQ(Form1->ScrollOffset, 85);
}

TEST_F(Preview, WithoutShowNextTheTopSlotsStayBlack) {
  program.options.ShowNext = 0;
  Placed(6, 1, 4, 2);
  Form1->StartPreviewScroll();
  RunFor(10);
  EXPECT_EQ(FirstDifference(Shown(), Frame(1, false)), std::nullopt);
  RunFor(200);
  EXPECT_EQ(FirstDifference(Shown(), Strip({{1, 161}})), std::nullopt);
}

TEST_F(Preview, AScrollRestartedHalfWayStartsAgainFromTheTop) {
  Placed(3, 2, 5, 7);
  Form1->StartPreviewScroll();
  RunFor(100);
  EXPECT_EQ(Form1->ScrollOffset, 41);
  Placed(2, 5, 7, 1);
  Form1->StartPreviewScroll();
  EXPECT_EQ(Form1->ScrollOffset, 1);
  RunFor(10);
  EXPECT_EQ(FirstDifference(Shown(), Frame(1)), std::nullopt) << "the new queue from offset 1";
  RunFor(190);
  EXPECT_TRUE(Form1->Timer2.Enabled()) << "21 frames counted from the restart";
  RunFor(10);
  EXPECT_FALSE(Form1->Timer2.Enabled());
  EXPECT_EQ(FirstDifference(Shown(), Strip({{1, 1}, {7, 81}, {5, 161}})), std::nullopt);
}

TEST_F(Preview, AnimareSoundsOnlyWithAnimationAndSound) {
  struct Case {
    std::uint8_t animate, sound;
    int plays;
  };
  const Case cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  const auto animare = media::Asset("animare.wav");
  ASSERT_FALSE(animare.empty());
  for (const Case& c : cases) {
    sound.events.clear();
    program.options.Animate = c.animate;
    program.options.SoundOn = c.sound;
    Form1->StartPreviewScroll();
    RunFor(300);
    EXPECT_EQ(Plays(animare), c.plays)
        << "Animate " << int(c.animate) << ", SoundOn " << int(c.sound);
    EXPECT_EQ(AllPlays(), c.plays) << "no other sound";
  }
}

TEST_F(Preview, AColourOutsideTheTilesDrawsNothing) {
  Form1->Game.queue = {2, 0, 9, 255};
  Form1->StartPreviewScroll();
  RunFor(210);
  EXPECT_EQ(FirstDifference(Shown(), Strip({{2, 161}})), std::nullopt);
}

}  // namespace
