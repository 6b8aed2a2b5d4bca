// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping of a stage's logical pixels to the screen's at every scale from 1 to 4 in its
// steps of 1/20: every edge where rounding puts it, every screen pixel back to the logical
// pixel whose square holds it, and neighbours meeting without a gap.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scale.h"

namespace {

using platform::Rect;
using platform::Scale;

TEST(ScaleMapping, EveryEdgeLiesWhereRoundingPutsIt) {
  for (int n = 20; n <= 80; ++n) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    const Scale s{n};
    // The play area and a margin either side: input arrives from beside the stage too.
    for (int v = -50; v <= 850; ++v) {
      const double exact = std::floor(double(v) * n / 20.0 + 0.5);
      ASSERT_EQ(s.Edge(v), int(exact)) << "edge " << v;
      const int step = s.Edge(v + 1) - s.Edge(v);
      ASSERT_TRUE(step == n / 20 || step == (n + 19) / 20) << "pixel " << v << " is " << step;
    }
    EXPECT_EQ(s.Edge(800), 40 * n);
    EXPECT_EQ(s.Edge(600), 30 * n);
  }
}

TEST(ScaleMapping, EveryScreenPixelGoesBackToTheLogicalPixelThatCoversIt) {
  for (int n = 20; n <= 80; ++n) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    const Scale s{n};
    for (int d = -100; d < 40 * n + 100; ++d) {
      const int v = s.Pixel(d);
      ASSERT_LE(s.Edge(v), d) << "screen pixel " << d;
      ASSERT_LT(d, s.Edge(v + 1)) << "screen pixel " << d;
    }
    for (int v = -50; v <= 850; ++v) {
      ASSERT_EQ(s.Pixel(s.Edge(v)), v) << "the first pixel of logical " << v;
      ASSERT_EQ(s.Pixel(s.Edge(v + 1) - 1), v) << "the last pixel of logical " << v;
    }
  }
}

TEST(ScaleMapping, NeighboursMeetWithoutAGapOrAnOverlap) {
  // The widths of the controls beside each other in the play area, at odd places.
  const int widths[] = {1, 13, 26, 44, 51, 60, 130, 281, 457};
  for (int n = 20; n <= 80; ++n) {
    const Scale s{n};
    for (int x = -7; x < 120; x += 3)
      for (int w : widths) {
        const Rect a = s.Map({x, 5, w, 3}), b = s.Map({x + w, 5, 17, 3});
        ASSERT_EQ(a.x + a.w, b.x) << "n = " << n << ", " << x << " + " << w;
        ASSERT_EQ(s.Unmap(a), (Rect{x, 5, w, 3})) << "n = " << n;
        ASSERT_GE(a.w, w);
      }
  }
  EXPECT_EQ(Scale{36}.Unmap({}), Rect{});
}

TEST(ScaleMapping, LengthsRoundAndTheScaleIsWrittenAsAPlayerWritesIt) {
  EXPECT_EQ(Scale{36}.Length(13), 23);  // 23.4
  EXPECT_EQ(Scale{47}.Length(13), 31);  // 30.55
  EXPECT_EQ(Scale{25}.Length(1), 1);
  EXPECT_EQ(Scale{20}.Length(13), 13);
  const struct {
    int n;
    const char* text;
  } cases[] = {{20, "1"},   {36, "1.8"},  {47, "2.35"},    {25, "1.25"},
               {30, "1.5"}, {21, "1.05"}, {20000, "1000"}, {72, "3.6"}};
  for (const auto& c : cases) EXPECT_EQ(platform::ScaleText(Scale{c.n}), c.text);
}

}  // namespace
