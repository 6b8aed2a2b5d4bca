// SPDX-License-Identifier: GPL-3.0-or-later
// A window asked for again after its window manager put the frame where the client area was
// to go comes out where it was asked, whether SDL had read the frame's size by then or not,
// and a window the window manager placed by its own choice is not pushed by a made-up frame.
#include <gtest/gtest.h>

#include "platform/window_frame.h"

namespace {

using platform::PlaceToAsk;
using platform::Point;

// A window manager that puts the frame's corner where SDL sends it: SDL sends the place
// asked for less the frame it knows of, and the client area lies inside the real frame.
Point Lands(Point asked, Point sdl_knows, Point frame) {
  return {asked.x - sdl_knows.x + frame.x, asked.y - sdl_knows.y + frame.y};
}

TEST(WindowFrame, TheSecondRequestLandsWhereAsked) {
  struct Case {
    const char* what;
    Point frame, known_at_first, known_at_second;
  };
  const Case cases[] = {
      {"out of full screen, SDL has read the new frame since", {1, 20}, {0, 0}, {1, 20}},
      {"out of full screen, SDL has not read it yet", {1, 20}, {0, 0}, {0, 0}},
      {"a frame that changed while SDL knew the old one", {4, 30}, {1, 20}, {1, 20}},
      {"a frame that changed, read since", {4, 30}, {1, 20}, {4, 30}},
      {"a large frame at a high scale", {8, 60}, {0, 0}, {0, 0}},
  };
  const Point want{112, 104};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Point got = Lands(want, c.known_at_first, c.frame);
    ASSERT_NE(got, want) << "the first request must come out off for the case to mean anything";
    const Point ask = PlaceToAsk(want, got, c.known_at_first, c.known_at_second);
    EXPECT_EQ(Lands(ask, c.known_at_second, c.frame), want);
  }
}

TEST(WindowFrame, APlaceOfTheWindowManagersOwnIsOnlyAskedForAgain) {
  const Point want{112, 104};
  for (const Point got : {Point{400, 300}, Point{100, 104}, Point{112, 60}, Point{112, 400}}) {
    SCOPED_TRACE(testing::Message() << got.x << "," << got.y);
    EXPECT_EQ(PlaceToAsk(want, got, {0, 0}, {1, 20}), want);
  }
}

}  // namespace
