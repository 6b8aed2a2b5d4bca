// SPDX-License-Identifier: GPL-3.0-or-later
// Playing by keyboard on the headless backend: the cell cursor's steps, Enter and Space with
// and without it, and what puts it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "commands_app.h"
#include "game/cursor.h"
#include "platform/keys.h"

namespace {

using namespace platform;

using game::Slot;

constexpr const char* kQuestion = "Game in progress...Abort?";

class KeyboardPlay : public CommandsApp {
 protected:
  // A game started by P, then every cell of the field emptied so that moves are easy to see,
  // on the screen too: the tile the new game dropped goes from the picture as well.
  void EmptyGame() {
    Key('P');
    Settle();
    ASSERT_TRUE(Form1->Game.state.GameInProgress);
    for (int c = 1; c <= game::kColumns; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (game::IsFieldSlot(c, r)) Form1->Game.board.At(c, r) = game::EmptyCell;
    Form1->Game.DrawEmptyBoard();
  }
  void Keys(const std::vector<int>& keys) {
    for (int k : keys) Key(k);
    Settle();
  }
  // The cursor shows over this cell of the board.
  void ExpectCursorOver(Slot s) {
    EXPECT_TRUE(Form1->cursor.Visible());
    EXPECT_EQ(Form1->CursorSlot, s);
    const game::Point p = Form1->Game.board.Origin(s.col, s.row);
    EXPECT_EQ(Form1->cursor.Left(), program.OriginX + p.x);
    EXPECT_EQ(Form1->cursor.Top(), program.OriginY + p.y);
  }
};

constexpr int U = VK_UP, D = VK_DOWN, L = VK_LEFT, R = VK_RIGHT, HOME = VK_HOME, END = VK_END,
              PGUP = VK_PRIOR, PGDN = VK_NEXT;

TEST_F(KeyboardPlay, EveryArrowStepsFromTheMiddleAndNoneLeavesTheField) {
  struct Case {
    std::vector<int> keys;
    Slot at;
  };
  const Case cases[] = {
      // The six neighbours of the middle; Left and Right take the upper one.
      {{U}, {5, 7}},
      {{D}, {5, 11}},
      {{L}, {4, 8}},
      {{R}, {6, 8}},
      {{HOME}, {4, 8}},
      {{END}, {4, 10}},
      {{PGUP}, {6, 8}},
      {{PGDN}, {6, 10}},
      // To the edges and no further.
      {{U, U, U, U}, {5, 1}},
      {{U, U, U, U, U}, {5, 1}},
      {{D, D, D, D, D}, {5, 17}},
      {{L, L, L, L, L}, {1, 5}},
      {{R, R, R, R, R}, {9, 5}},
      // At the top the next column has no upper cell: the lower one is the nearest.
      {{U, U, U, U, L}, {4, 2}},
      {{U, U, U, U, R}, {6, 2}},
      {{U, U, U, U, HOME}, {5, 1}},
      {{U, U, U, U, PGUP}, {5, 1}},
      {{D, D, D, D, PGDN}, {5, 17}},
      {{D, D, D, D, END}, {5, 17}},
      // The left corner: nothing above it in its column, nothing left of it.
      {{L, L, L, L, U}, {1, 5}},
      {{L, L, L, L, HOME}, {1, 5}},
      {{L, L, L, L, END}, {1, 5}},
      {{L, L, L, L, PGUP}, {2, 4}},
      {{L, L, L, L, D, D, D, D, D}, {1, 13}},
      {{L, L, L, L, D, D, D, D, R}, {2, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ends at " << c.at.col << "," << c.at.row);
    Fresh();
    EmptyGame();
    EXPECT_FALSE(Form1->cursor.Visible()) << "no cursor before an arrow";
    Keys(c.keys);
    ExpectCursorOver(c.at);
  }
}

TEST(CursorSteps, FromEveryCellTheStepsReachExactlyItsNeighbours) {
  const game::CursorStep steps[] = {game::CursorStep::Up,      game::CursorStep::Down,
                                    game::CursorStep::Left,    game::CursorStep::Right,
                                    game::CursorStep::UpLeft,  game::CursorStep::DownLeft,
                                    game::CursorStep::UpRight, game::CursorStep::DownRight};
  const std::pair<int, int> around[] = {{0, -2}, {0, 2}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) {
      if (!game::IsFieldSlot(c, r)) continue;
      SCOPED_TRACE(testing::Message() << "from " << c << "," << r);
      std::set<std::pair<int, int>> neighbours, reached;
      for (auto [dc, dr] : around)
        if (game::IsFieldSlot(c + dc, r + dr)) neighbours.insert({c + dc, r + dr});
      for (game::CursorStep s : steps) {
        const Slot to = game::StepCursor({c, r}, s);
        if (!(to == Slot{c, r})) reached.insert({to.col, to.row});
      }
      EXPECT_EQ(reached, neighbours);
      // Sideways always reaches the next column while there is one.
      if (c > 1) {
        EXPECT_EQ(game::StepCursor({c, r}, game::CursorStep::Left).col, c - 1);
      }
      if (c < game::kColumns) {
        EXPECT_EQ(game::StepCursor({c, r}, game::CursorStep::Right).col, c + 1);
      }
    }
}

TEST_F(KeyboardPlay, ArrowsWithoutAGameShowNothing) {
  for (int k : {U, D, L, R, HOME, END, PGUP, PGDN}) Key(k);
  Settle();
  EXPECT_FALSE(Form1->cursor.Visible());
  EXPECT_FALSE(Form1->Game.state.GameInProgress);
}

TEST_F(KeyboardPlay, EnterAndSpacePlaceAtTheCursorOnlyWhileItShows) {
  enum Cursor { Hidden, OnFreeCell, OnTile };
  struct Case {
    int key;
    Cursor cursor;
    bool placed;
    bool asks;  // today's meaning during a game: Play, which asks to abort
  };
  const Case cases[] = {
      {VK_RETURN, Hidden, false, true},
      {VK_SPACE, Hidden, false, true},
      {VK_RETURN, OnFreeCell, true, false},
      {VK_SPACE, OnFreeCell, true, false},
      // As a click on a tile: nothing at all.
      {VK_RETURN, OnTile, false, false},
      {VK_SPACE, OnTile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " cursor " << c.cursor);
    Fresh();
    EmptyGame();
    if (c.cursor == OnTile) Form1->Game.board.At(5, 7) = 1;
    if (c.cursor != Hidden) Key(U);
    const std::uint8_t piece = Form1->Game.queue.CurrentPiece;
    Key(c.key);
    Settle();
    EXPECT_EQ(Form1->Game.state.PlayerMoves, c.placed ? 1 : 0);
    if (c.placed) {
      EXPECT_EQ(Form1->Game.board.At(5, 7), piece) << "the cell above the middle";
    }
    EXPECT_EQ(PanelShown(), c.asks);
    if (c.asks) {
      EXPECT_EQ(PanelText(), kQuestion);
    }
    EXPECT_EQ(Form1->cursor.Visible(), c.cursor != Hidden && !c.asks);
    EXPECT_TRUE(Form1->Game.state.GameInProgress);
  }
}

// A press on what takes no click, or outside the play area, is still the player's hand on the
// mouse: the cursor goes, and the next arrow brings it back on its cell; the one after steps.
TEST_F(KeyboardPlay, AClickAnywhereInTheWindowPutsTheCursorAwayTillTheNextArrow) {
  struct Case {
    const char* what;
    int x, y;  // in the window, where the play area begins at (OriginX, OriginY)
  };
  const TControl& strip = Form1->next3;
  const TControl& score = Form1->scorul;
  const TControl& level = Form1->nivelul;
  const Case cases[] = {
      {"the preview strip", MidX(strip), MidY(strip)},
      {"the score readout", MidX(score), MidY(score)},
      {"the level readout", MidX(level), MidY(level)},
      {"the border, left of the play area", program.OriginX / 2, 300},
      {"the border, below it", 500, program.OriginY + kPlayHeight + 10},
  };
  ASSERT_GT(program.OriginX, 0) << "a border to click on";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    EmptyGame();
    Keys({U});
    ExpectCursorOver({5, 7});
    backend->MouseDown(*Form1, c.x, c.y);
    backend->MouseUp(*Form1, c.x, c.y);
    Settle();
    EXPECT_FALSE(Form1->cursor.Visible());
    EXPECT_EQ(Form1->Game.state.PlayerMoves, 0);
    Keys({D});
    ExpectCursorOver({5, 7});
    Keys({D});
    ExpectCursorOver({5, 9});
  }
}

TEST_F(KeyboardPlay, AClickThePanelAndTheEndOfTheGamePutTheCursorAway) {
  enum Hider { ClickOnCell, ClickOnCursor, ClickOnButton, QuestionByKey, GameEnds };
  for (Hider h : {ClickOnCell, ClickOnCursor, ClickOnButton, QuestionByKey, GameEnds}) {
    SCOPED_TRACE(testing::Message() << "hider " << h);
    Fresh();
    if (h == GameEnds)
      GameWithOneFreeCell({5, 7});
    else
      EmptyGame();
    Key(U);
    Settle();
    ASSERT_TRUE(Form1->cursor.Visible());
    switch (h) {
      case ClickOnCell:
        ClickCell(1, 5);
        break;
      case ClickOnCursor:
        // The click reaches the board beneath the cursor: the move is made there.
        ClickCell(5, 7);
        break;
      case ClickOnButton:
        Click(Form1->bplay);
        break;
      case QuestionByKey:
        Key(VK_ESCAPE);
        break;
      case GameEnds:
        Key(VK_RETURN);  // the last free cell: the field is full
        break;
    }
    Settle();
    EXPECT_FALSE(Form1->cursor.Visible());
    if (h == ClickOnCell || h == ClickOnCursor) {
      EXPECT_EQ(Form1->Game.state.PlayerMoves, 1);
      EXPECT_NE(Form1->Game.board.At(h == ClickOnCell ? 1 : 5, h == ClickOnCell ? 5 : 7),
                game::EmptyCell);
      // Enter is Play again, as it is for whoever plays by mouse.
      Key(VK_RETURN);
      Settle();
      EXPECT_EQ(PanelText(), kQuestion);
      EXPECT_EQ(Form1->Game.state.PlayerMoves, 1);
    }
    if (h == GameEnds) {
      EXPECT_FALSE(Form1->Game.state.GameInProgress);
    }
  }
}

TEST_F(KeyboardPlay, ANewGameStartsTheCursorInTheMiddleAgain) {
  EmptyGame();
  Keys({R, R, D});
  Key(VK_ESCAPE);
  Settle();
  Click(Form1->yes);
  Settle();
  Click(Form1->butonok);
  Settle();
  ASSERT_FALSE(Form1->Game.state.GameInProgress);
  Key('P');
  Settle();
  Keys({U});
  ExpectCursorOver({5, 7});
}

TEST_F(KeyboardPlay, TheCursorIsDrawnOverItsCell) {
  EmptyGame();
  Keys({L});
  const Bitmap& picture = Form1->cursor.Picture();
  const Bitmap& frame = backend->WindowImage(*Form1);
  int rim = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) == picture.TransparentColor()) continue;
      ++rim;
      ASSERT_EQ(frame.Pixel(Form1->cursor.Left() + x, Form1->cursor.Top() + y),
                picture.Pixel(x, y));
    }
  EXPECT_GT(rim, 300) << "a band around the whole cell";
  // Inside the band the cell itself shows.
  EXPECT_EQ(frame.Pixel(Form1->cursor.Left() + 30, Form1->cursor.Top() + 25),
            Form1->Image3.Picture().Pixel(30, 25));
}

// A step repaints where the cursor was and where it is, and nothing else of the window.
TEST_F(KeyboardPlay, AStepPresentsOnlyTheCursorsOldAndNewPlaces) {
  EmptyGame();
  Keys({L});
  const Rect before{Form1->cursor.Left(), Form1->cursor.Top(), 60, 51};
  const int presents = backend->Presents(*Form1);
  Key(U);
  RunFor(50);
  const Rect after{Form1->cursor.Left(), Form1->cursor.Top(), 60, 51};
  ASSERT_GT(backend->Presents(*Form1), presents);
  const auto& rects = backend->LastPresented(*Form1);
  ASSERT_FALSE(rects.empty());
  auto within = [](const Rect& r, const Rect& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w &&
           r.y + r.h <= area.y + area.h;
  };
  for (const Rect& r : rects)
    EXPECT_TRUE(within(r, before) || within(r, after))
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

}  // namespace

namespace {

constexpr const char* kPlainEnd = "Game Over. Press Play to start a new one.";

using QuestionKeys = KeyboardPlay;

TEST_F(QuestionKeys, ArrowsMoveTheRingAndEnterOrSpaceAnswerWhatItRings) {
  enum Answer { Yes, No };
  struct Case {
    std::vector<int> arrows;
    int key;
    Answer answer;
  };
  const Case cases[] = {
      // No arrow: Yes, as always.
      {{}, VK_RETURN, Yes},
      {{}, VK_SPACE, Yes},
      // The first press moves the ring too, whichever way.
      {{R}, VK_RETURN, No},
      {{L}, VK_SPACE, No},
      {{R, R}, VK_RETURN, Yes},
      {{R, L}, VK_SPACE, Yes},
      {{L, R, L}, VK_RETURN, No},
      // Up and Down are no answer keys.
      {{U, D}, VK_RETURN, Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arrows.size() << " arrows, key " << c.key);
    Fresh();
    EmptyGame();
    Key(VK_ESCAPE);
    Settle();
    ASSERT_EQ(PanelText(), kQuestion);
    EXPECT_FALSE(Form1->ring.Visible());
    Keys(c.arrows);
    const bool lr =
        std::any_of(c.arrows.begin(), c.arrows.end(), [](int k) { return k == L || k == R; });
    EXPECT_EQ(Form1->ring.Visible(), lr);
    if (lr) {
      const TImage& ringed = c.answer == No ? Form1->nope : Form1->yes;
      EXPECT_EQ(Form1->ring.Left() + 4, ringed.Left());
      EXPECT_EQ(Form1->ring.Top() + 4, ringed.Top());
    }
    EXPECT_FALSE(Form1->cursor.Visible()) << "the arrows are the panel's";
    Key(c.key);
    Settle();
    EXPECT_FALSE(Form1->ring.Visible());
    if (c.answer == Yes) {
      EXPECT_FALSE(Form1->Game.state.GameInProgress);
      EXPECT_EQ(PanelText(), kPlainEnd);
    } else {
      EXPECT_TRUE(Form1->Game.state.GameInProgress);
      EXPECT_FALSE(PanelShown());
    }
  }
}

TEST_F(QuestionKeys, EachQuestionStartsOnYesWithTheRingHidden) {
  EmptyGame();
  Key(VK_ESCAPE);
  Keys({R});
  Key(VK_RETURN);  // No: the game goes on
  Settle();
  ASSERT_TRUE(Form1->Game.state.GameInProgress);
  Key(VK_ESCAPE);
  Settle();
  EXPECT_FALSE(Form1->ring.Visible());
  Key(VK_RETURN);
  Settle();
  EXPECT_FALSE(Form1->Game.state.GameInProgress) << "answered Yes";
  // The notice that follows has one button: the arrows show no ring on it.
  Keys({L, R});
  EXPECT_FALSE(Form1->ring.Visible());
  EXPECT_EQ(PanelText(), kPlainEnd);
}

}  // namespace
