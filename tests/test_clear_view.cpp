// SPDX-License-Identifier: GPL-3.0-or-later
// The clear view: its file beside the options, its key and its toggle, the symbols on the
// tiles, the highlights and the preview, and the contrast of the texts it changes, measured
// on the drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "commands_app.h"
#include "expected_pictures.h"
#include "media/pictures.h"
#include "platform/keys.h"
#include "records/prefs.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::TImage;

// The same pixels, size and key.
bool Same(const Bitmap& got, const Bitmap& want) {
  return !want.Empty() && expected::FirstDifference(got, want) == std::nullopt;
}

// ---- the file ----

TEST(Prefs, ParseReadsTheClearViewLineAndIgnoresTheRest) {
  struct Case {
    const char* text;
    bool clear_view;
  };
  const Case cases[] = {
      {"", false},
      {"clear_view=1\n", true},
      {"clear_view=1", true},
      {"clear_view=1\r\n", true},
      {"clear_view=0\n", false},
      {"other=3\nclear_view=1\n", true},
      {"clear_view=1\nclear_view=0\n", false},  // the last one counts
      {"clear_view=2\n", false},
      {"clear_view = 1\n", false},
      {"\x01\x01\x01", false},  // an options file's bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(records::ParsePrefs(c.text).ClearView, c.clear_view);
  }
  for (bool on : {false, true})
    EXPECT_EQ(records::ParsePrefs(records::FormatPrefs({on})).ClearView, on);
}

TEST(Prefs, LoadWithoutAFileIsOffAndSaveWritesTheWholeFile) {
  records_test::TempDir dir;
  EXPECT_FALSE(records::LoadPrefs(dir.Dir()).ClearView);
  ASSERT_TRUE(records::SavePrefs({true}, dir.Dir()));
  EXPECT_EQ(records_test::ReadAll(dir.Path(records::kPrefsFile)), "clear_view=1\n");
  EXPECT_TRUE(records::LoadPrefs(dir.Dir()).ClearView);
  std::string error;
  EXPECT_FALSE(records::SavePrefs({true}, dir.Path("no such folder").string() + "/", &error));
  EXPECT_NE(error.find("could not save"), std::string::npos);
}

using ClearView = CommandsApp;

// The key C and the fourth toggle (its spot and its caption) switch it alike: in force at
// once, written at once to its own file, calvorin.ini untouched.
TEST_F(ClearView, KeyToggleAndCaptionSwitchItAndWriteItsOwnFileAtOnce) {
  enum Way { Key_C, Spot, Caption };
  for (Way way : {Key_C, Spot, Caption}) {
    SCOPED_TRACE(testing::Message() << "way " << way);
    Fresh({1, 0, 1});
    WriteFile(records::kOptionsFile, OptionBytes({1, 0, 1}));
    EXPECT_FALSE(program.prefs.ClearView) << "off by default";
    EXPECT_FALSE(FileExists(records::kPrefsFile)) << "nothing written until it is switched";
    auto do_switch = [&] {
      if (way == Key_C) {
        Key('C');
      } else {
        if (!Form2->Visible()) Form2->Show();
        Click(way == Spot ? Form2->Image10 : Form2->Image11);
      }
      Settle();
    };
    do_switch();
    EXPECT_TRUE(program.prefs.ClearView);
    EXPECT_EQ(File(records::kPrefsFile), "clear_view=1\n");
    EXPECT_EQ(File(records::kOptionsFile), OptionBytes({1, 0, 1})) << "its three bytes stay";
    if (way != Key_C) {
      EXPECT_TRUE(Form2->Image10.HasPicture()) << "the mark shows it on";
    }
    // A new run reads it.
    Fresh({1, 0, 1}, true);
    EXPECT_TRUE(program.prefs.ClearView);
    EXPECT_TRUE(Same(Form1->TilePicture(3)->Picture(), media::Picture("cleartile3.bmp")));
    if (way != Key_C) {
      Form2->Show();
      Settle();
      EXPECT_TRUE(Form2->Image10.HasPicture());
    }
    do_switch();
    EXPECT_FALSE(program.prefs.ClearView);
    EXPECT_EQ(File(records::kPrefsFile), "clear_view=0\n");
    EXPECT_EQ(File(records::kOptionsFile), OptionBytes({1, 0, 1}));
    EXPECT_TRUE(Same(Form1->TilePicture(3)->Picture(), media::Picture("tile3.bmp")));
  }
}

TEST_F(ClearView, TheFourthToggleSitsUnderTheOtherThree) {
  EXPECT_EQ(Form2->Image10.Left(), Form2->Image6.Left());
  EXPECT_EQ(Form2->Image10.Top(), Form2->Image6.Top() + 60);
  EXPECT_EQ(Form2->Image11.Top(), Form2->Image9.Top() + 60);
}

// ---- the pictures ----

TEST_F(ClearView, TilesHighlightsAndPreviewTakeTheSymbolsTheWildTileKeepsItsStar) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "clear view" : "plain");
    Fresh();
    if (on) Key('C');
    Settle();
    for (std::uint8_t k = 1; k <= 7; ++k) {
      const std::string n = std::to_string(k);
      const bool symbol = on && k != 7;
      EXPECT_TRUE(Same(Form1->TilePicture(k)->Picture(),
                       media::Picture((symbol ? "cleartile" : "tile") + n + ".bmp")))
          << int(k);
      EXPECT_TRUE(Same(Form1->FlashPicture(k)->Picture(),
                       media::Picture((symbol ? "clearflash" : "flash") + n + ".bmp")))
          << int(k);
    }
  }
}

// Switched during a game, the field and the strip show the other pictures at once.
TEST_F(ClearView, SwitchingRedrawsTheFieldAndTheStrip) {
  Key('P');
  Settle();
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r)
      if (game::IsFieldSlot(c, r)) Form1->Game.board.At(c, r) = std::uint8_t((c + r) % 6 + 1);
  Form1->Game.board.At(5, 9) = game::EmptyCell;
  Key('C');
  Settle();
  const Bitmap& frame = backend->WindowImage(*Form1);
  // The picture's own pixels, where it is not keyed out, at a place of the window.
  auto shows = [&](const Bitmap& picture, int left, int top) {
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        if (picture.Pixel(x, y) != picture.TransparentColor() &&
            frame.Pixel(left + x, top + y) != picture.Pixel(x, y))
          return false;
    return true;
  };
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) {
      if (!game::IsFieldSlot(c, r)) continue;
      const std::uint8_t code = Form1->Game.board.At(c, r);
      const std::string file =
          code == game::EmptyCell ? "empty.bmp" : "cleartile" + std::to_string(code) + ".bmp";
      const game::Point p = Form1->Game.board.Origin(c, r);
      EXPECT_TRUE(shows(media::Picture(file), program.OriginX + p.x, program.OriginY + p.y))
          << c << "," << r << " shows " << file;
    }
  const std::uint8_t current = Form1->Game.queue.CurrentPiece;
  const std::string strip_file =
      current == 7 ? "tile7.bmp" : "cleartile" + std::to_string(current) + ".bmp";
  EXPECT_TRUE(shows(media::Picture(strip_file), Form1->next3.Left(), Form1->next3.Top() + 160))
      << "the current piece in the strip";
}

// The symbols stay apart without colour: on the tiles in grey, each has its own set of dark
// engraved pixels, and the plain tiles have none.
TEST(ClearViewPictures, TheSymbolsDifferInGrey) {
  auto ink = [](const Bitmap& b) {
    std::set<std::pair<int, int>> dark;
    for (int y = 10; y < 41; ++y)
      for (int x = 15; x < 45; ++x) {
        const Color c = b.Pixel(x, y);
        if (0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 40) dark.insert({x, y});
      }
    return dark;
  };
  std::vector<std::set<std::pair<int, int>>> marks;
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(ink(media::Picture("tile" + std::to_string(k) + ".bmp")).empty());
    marks.push_back(ink(media::Picture("cleartile" + std::to_string(k) + ".bmp")));
    EXPECT_GT(marks.back().size(), 60u) << "a symbol large enough to see";
  }
  for (std::size_t a = 0; a < marks.size(); ++a)
    for (std::size_t b = a + 1; b < marks.size(); ++b) {
      std::vector<std::pair<int, int>> differ;
      std::set_symmetric_difference(marks[a].begin(), marks[a].end(), marks[b].begin(),
                                    marks[b].end(), std::back_inserter(differ));
      // At least a third of the larger symbol lies outside the other one.
      const std::size_t larger = std::max(marks[a].size(), marks[b].size());
      EXPECT_GT(differ.size(), larger / 3) << "tiles " << a + 1 << " and " << b + 1;
    }
}

// ---- the contrast, from the drawn pixels ----

double Luminance(Color c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Within a part of the window: what lies beneath is the pixel of median luminance (the
// ground covers most of the part), the text the pixels that differ from it. The contrast of
// the text is that of its most distinct pixel, and at least a few pixels must reach the
// asked ratio, so that it is text, not a speck.
struct Measure {
  double best = 0;
  int reaching = 0;
};
Measure TextContrast(const Bitmap& frame, platform::Rect area, double ratio, bool round = false) {
  auto inside = [&](int x, int y) {
    if (!round) return true;
    const double dx = x + 0.5 - (area.x + area.w / 2.0), dy = y + 0.5 - (area.y + area.h / 2.0);
    return dx * dx + dy * dy <= 14.0 * 14.0;  // the face of a panel button, not its rim
  };
  std::vector<Color> pixels;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      if (inside(x, y)) pixels.push_back(frame.Pixel(x, y));
  std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end(),
                   [](Color a, Color b) { return Luminance(a) < Luminance(b); });
  const Color beneath = pixels[pixels.size() / 2];
  Measure m;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (!inside(x, y)) continue;
      const double c = Contrast(frame.Pixel(x, y), beneath);
      m.best = std::max(m.best, c);
      m.reaching += c >= ratio;
    }
  return m;
}

TEST_F(ClearView, PanelTextNameFieldAndButtonWordsReachSevenToOne) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "clear view" : "plain");
    Fresh();
    if (on) Key('C');
    Settle();
    // A question: the text and Yes and No.
    Form1->ShowMessagePanel(2, "Game in progress...Abort?", false);
    Settle();
    const Bitmap& frame = backend->WindowImage(*Form1);
    struct Part {
      const platform::TControl& control;
      bool round;
    };
    auto check = [&](const platform::TControl& c, bool round) {
      const Measure m = TextContrast(frame, {c.Left(), c.Top(), c.Width(), c.Height()}, 7.0, round);
      SCOPED_TRACE(c.Name);
      if (on) {
        EXPECT_GE(m.best, 7.0);
        EXPECT_GE(m.reaching, 12) << "whole strokes, not a speck";
      } else {
        EXPECT_LT(m.best, 7.0) << "the plain view is as it was";
      }
    };
    check(Form1->Label1, false);
    check(Form1->yes, true);
    check(Form1->nope, true);
    Form1->HideMessagePanel();
    // The name prompt: the field with a name in it, and OK.
    Form1->Game.state.Score = 10;
    Form1->ShowMessagePanel(1, "Game Over. New Highscore! Your name?", true);
    backend->Type(*Form1, "Ana");
    Settle();
    check(Form1->Edit1, false);
    check(Form1->butonok, true);
    check(Form1->Label1, false);
  }
}

// The settings screen's Close, whether the view was switched before it opened or on it, and
// the start-up status line.
TEST_F(ClearView, TheCloseWordAndTheStartUpLineReachSevenToOne) {
  enum Way { Plain, ByKey, OnTheScreen };
  for (Way way : {Plain, ByKey, OnTheScreen}) {
    SCOPED_TRACE(testing::Message() << "way " << way);
    Fresh();
    if (way == ByKey) Key('C');
    Key('T');
    Settle();
    ASSERT_TRUE(Form2->Visible());
    if (way == OnTheScreen) Click(Form2->Image10);
    Settle();
    const platform::TImage& close = Form2->Image2;
    // The pill's face, inside its rim.
    const Measure m = TextContrast(backend->WindowImage(*Form2),
                                   {close.Left() + 8, close.Top() + 9, 72, 26}, 7.0);
    if (way == Plain) {
      EXPECT_LT(m.best, 7.0) << "the plain view is as it was";
    } else {
      EXPECT_GE(m.best, 7.0);
      EXPECT_GE(m.reaching, 12) << "whole strokes, not a speck";
    }
  }
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "clear view" : "plain");
    // A screen of too few colours: the line says so during start-up.
    Start({1024, 768, 8});
    program.prefs.ClearView = on;
    Form1->ApplyClearView();
    RunFor(1200);
    const platform::TLabel& line = Form1->Label2;
    ASSERT_TRUE(line.Visible());
    ASSERT_FALSE(line.Caption().empty());
    const Measure m = TextContrast(backend->WindowImage(*Form1),
                                   {line.Left(), line.Top(), line.Width(), line.Height()}, 7.0);
    if (on) {
      EXPECT_GE(m.best, 7.0);
      EXPECT_GE(m.reaching, 12);
    } else {
      EXPECT_LT(m.best, 7.0);
    }
  }
}

}  // namespace
