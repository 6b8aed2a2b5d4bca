// SPDX-License-Identifier: GPL-3.0-or-later
// The clear view: its file beside the options, its key and its toggle, the symbols on the
// tiles, the highlights and the preview, and the contrast of every text the game shows in
// every language, measured on the drawn pixels; its lettering as each catalog gives it.
#include <gtest/gtest.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands_app.h"
#include "expected_pictures.h"
#include "media/pictures.h"
#include "platform/i18n.h"
#include "platform/keys.h"
#include "records/highscores.h"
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

// ---- every text in every language ----

// English first, then every language of the catalogs.
std::vector<std::string> AllLanguages() {
  std::vector<std::string> languages{""};
  std::istringstream list(CALVORIN_LANGUAGES);
  for (std::string language; list >> language;) languages.push_back(language);
  return languages;
}

std::string Shown(const std::string& language) {
  return language.empty() ? "en" : language;
}

// The program's language while it lives, as a player's LANGUAGE chooses it; English after.
class InLanguage {
 public:
  explicit InLanguage(const std::string& language) { Use(language); }
  ~InLanguage() { Use(""); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;

 private:
  static void Use(const std::string& language) {
    if (language.empty())
      unsetenv("LANGUAGE");
    else
      setenv("LANGUAGE", language.c_str(), 1);
    // Under C gettext keeps to English whatever LANGUAGE says; under C.UTF-8 LANGUAGE counts.
    std::setlocale(LC_MESSAGES, language.empty() ? "C" : "C.UTF-8");
    bindtextdomain(platform::kTextDomain, CALVORIN_LOCALE_DIR);
    bind_textdomain_codeset(platform::kTextDomain, "UTF-8");
    textdomain(textdomain(nullptr));  // forgets the translations looked up so far
  }
};

std::optional<Bitmap> ReadBmp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return platform::LoadBmp(bytes);
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder where the build letters a language's pictures whole (bare/: with every word
// blank), or nothing where this tree does not letter them (the sanitized one keeps English).
std::optional<std::filesystem::path> LetteredDir(const std::string& language) {
#ifdef CALVORIN_LETTERED_DIR
  std::istringstream list(CALVORIN_LANGUAGES);
  std::string first;
  list >> first;
  return std::filesystem::path(CALVORIN_LETTERED_DIR) / (language.empty() ? first : language);
#else
  (void)language;
  return std::nullopt;
#endif
}

// A lettered picture as the catalog of language gives it: for English the committed one.
std::optional<Bitmap> CatalogPicture(const std::string& language, const std::string& file) {
  if (language.empty()) return ReadBmp(std::filesystem::path(CALVORIN_ASSETS_DIR) / file);
  const auto dir = LetteredDir(language);
  if (!dir) return std::nullopt;
  return ReadBmp(*dir / file);
}

// The same picture without its words: what lies beneath them.
std::optional<Bitmap> BarePicture(const std::string& file) {
  const auto dir = LetteredDir("");
  if (!dir) return std::nullopt;
  return ReadBmp(*dir / "bare" / file);
}

// What a text's pixels read against what lies beneath them. Its own pixels are those of the
// area where the shown frame and the frame without the text differ; its ink is the colour
// most of them share (the glyphs' cores: their edges blend ink and ground), and its ratio the
// lowest contrast of that ink against what lies beneath any pixel of it.
struct Reading {
  Color ink{};
  double ratio = 0;
  int core = 0;  // pixels of the ink
};

Reading Read(const Bitmap& shown, const Bitmap& beneath, platform::Rect area) {
  std::map<std::uint32_t, int> count;
  const auto key = [](Color c) { return std::uint32_t(c.r) << 16 | c.g << 8 | c.b; };
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      if (shown.Pixel(x, y) != beneath.Pixel(x, y)) ++count[key(shown.Pixel(x, y))];
  Reading r;
  if (count.empty()) return r;
  const auto most = std::max_element(count.begin(), count.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
  r.ink = platform::Rgb(most->first);
  r.core = most->second;
  r.ratio = 21;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      if (shown.Pixel(x, y) == r.ink && beneath.Pixel(x, y) != r.ink)
        r.ratio = std::min(r.ratio, Contrast(r.ink, beneath.Pixel(x, y)));
  return r;
}

std::string Hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

using EveryText = CommandsApp;

// Every text the game shows, in both views and every language at scale 1: the labels against
// the same frame without them, the words of the pictures against the same picture with its
// words blank, the name field's against its own box. In the clear view each reaches 7 : 1,
// the game's name on its title bands, down the board's edge and on the start-up picture too.
TEST_F(EveryText, EachReachesSevenToOneInTheClearViewInEveryLanguage) {
  const bool pictures = BarePicture("board.bmp").has_value();
  if (!pictures) std::printf("this tree letters no pictures: their words are not measured\n");
  // The lowest ratio of each text over the languages, plain and clear, for the table printed.
  std::map<std::string, std::pair<double, double>> lowest;
  for (const std::string& language : AllLanguages()) {
    const InLanguage in(language);
    for (bool clear : {false, true}) {
      SCOPED_TRACE(Shown(language) + (clear ? " clear view" : " plain view"));
      Fresh();
      ASSERT_EQ(platform::CatalogLanguage(), language);
      if (clear) Key('C');
      Settle();
      ASSERT_EQ(program.prefs.ClearView, clear);
      const auto record = [&](const std::string& what, const std::string& text, Reading r) {
        const std::string row = what + " (" + Shown(language) + " \"" + text + "\")";
        EXPECT_GE(r.core, 8) << row << ": hardly any pixels of ink " << Hex(r.ink);
        if (clear) {
          EXPECT_GE(r.ratio, 7.0) << row << ": ink " << Hex(r.ink) << " at " << r.ratio << " : 1";
        }
        auto [slot, fresh] = lowest.try_emplace(what, 21.0, 21.0);
        (clear ? slot->second.second : slot->second.first) =
            std::min(clear ? slot->second.second : slot->second.first, r.ratio);
      };
      const auto bounds = [](const platform::TControl& c) {
        return platform::Rect{c.Left(), c.Top(), c.Width(), c.Height()};
      };
      // A control's text against the same frame with the control hidden.
      const auto label = [&](platform::TForm& form, platform::TControl& c, const std::string& what,
                             const std::string& text) {
        RunFor(100);
        const Bitmap shown = backend->WindowImage(form);
        c.Hide();
        RunFor(100);
        const Bitmap beneath = backend->WindowImage(form);
        c.Show();
        RunFor(100);
        record(what, text, Read(shown, beneath, bounds(c)));
      };
      // The words of a lettered picture within area (the picture's own pixels) against the
      // same picture with its words blank.
      const auto words = [&](platform::TForm& form, const platform::TImage& image,
                             const std::string& file, platform::Rect area, const std::string& what,
                             const char* english) {
        if (!pictures) return;
        RunFor(100);
        const Bitmap shown = backend->WindowImage(form);
        Bitmap beneath = shown;
        std::optional<Bitmap> bare = BarePicture(file);
        ASSERT_TRUE(bare) << file;
        bare->Transparent = image.Transparent();
        beneath.Draw(image.Left(), image.Top(), *bare);
        record(what, _(english),
               Read(shown, beneath, platform::Offset(area, image.Left(), image.Top())));
      };

      // The board: its captions, the readouts and the praise.
      const std::string board = clear ? "clearboard.bmp" : "board.bmp";
      words(*Form1, Form1->Image1, board, {82, 43, 150, 20}, "board LEVEL", "LEVEL");
      words(*Form1, Form1->Image1, board, {82, 165, 150, 20}, "board NEXT", "NEXT");
      words(*Form1, Form1->Image1, board, {82, 502, 150, 20}, "board SCORE", "SCORE");
      const std::string name = "Calvorin";
      for (std::size_t i = 0; i < name.size(); ++i)
        words(*Form1, Form1->Image1, board, {8, int(38 + 68.5 * double(i)), 44, 44},
              "board name, letter " + name.substr(i, 1), name.substr(i, 1).c_str());
      Form1->ShowScore(1234567890);
      Form1->ShowLevel(88);
      label(*Form1, Form1->scorul, "score readout", "1234567890");
      label(*Form1, Form1->nivelul, "level readout", "88");
      Form1->ShowScore(Form1->Game.state.Score);
      Form1->ShowLevel(Form1->Game.state.Level);
      for (auto [bonus, praise] : {std::pair{"+ 50", "Excellent!"}, std::pair{"+ 25", "Good job!"},
                                   std::pair{"+ 15", "Not bad!"}}) {
        Form1->ShowPraise(bonus, praise);
        Form1->Timer3.SetEnabled(false);  // they stay while they are measured
        label(*Form1, Form1->bonus, "bonus", bonus);
        label(*Form1, Form1->cebun, std::string("praise ") + praise, _(praise));
        Form1->bonus.Hide();
        Form1->cebun.Hide();
      }

      // The message panel: each text, the name field, OK, Yes and No.
      Form1->ShowMessagePanel(2, "Game in progress...Abort?", false);
      words(*Form1, Form1->mesaj, clear ? "clearmesaj.bmp" : "mesaj.bmp", {48, 8, 200, 38},
            "panel's title CALVORIN", "CALVORIN");
      label(*Form1, Form1->Label1, "panel Game in progress...Abort?", Form1->Label1.Caption());
      words(*Form1, Form1->yes, clear ? "clearyes.bmp" : "yes.bmp", {0, 0, 44, 44}, "button Yes",
            "Yes");
      words(*Form1, Form1->nope, clear ? "clearno.bmp" : "nope.bmp", {0, 0, 44, 44}, "button No",
            "No");
      Form1->HideMessagePanel();
      for (const char* text :
           {"Game Over. Press Play to start a new one.", "Game Over. New Highscore! Your name?",
            "Game Over. Good Score! Your name?"}) {
        const bool ask = text[10] != 'P';
        Form1->ShowMessagePanel(1, text, ask);
        Settle();
        label(*Form1, Form1->Label1, std::string("panel ") + text, Form1->Label1.Caption());
        words(*Form1, Form1->butonok, clear ? "clearok.bmp" : "butonok.bmp", {0, 0, 44, 44},
              "button OK", "OK");
        if (ask) {
          Form1->Edit1.SetText("Ana Zoë");
          RunFor(100);
          const Bitmap shown = backend->WindowImage(*Form1);
          Bitmap beneath = shown;
          beneath.FillRect(bounds(Form1->Edit1), Form1->Edit1.Color);
          record("name field", "Ana Zoë", Read(shown, beneath, bounds(Form1->Edit1)));
        }
        Form1->HideMessagePanel();
      }

      // The settings screen: its titles, the options' captions, the table, the link, Close.
      records::HighScoreTable table;
      table.HighNames = {"Ana", "Bj\xF6rn", "Zo\xEB", "\xC9mile", "Jo"};
      table.HighScores = {98765, 4321, 999, 80, 5};
      ASSERT_TRUE(records::SaveHighScores(table, program.ScoresDir));
      Key('T');
      Settle();
      ASSERT_TRUE(Form2->Visible());
      const platform::TImage& back = Form2->Image1;
      const std::string settings = clear ? "clearsettings.bmp" : "settings.bmp";
      words(*Form2, back, settings, {48, 8, 200, 38}, "settings' title CALVORIN", "CALVORIN");
      words(*Form2, back, settings, {50, 85, 200, 30}, "settings Settings", "Settings");
      words(*Form2, back, settings, {449, 85, 310, 30}, "settings Best Scores", "Best Scores");
      const char* const options[] = {"Sound FX", "Show Next 3", "Animated", "Clear view"};
      for (int i = 0; i < 4; ++i)
        words(*Form2, back, settings, {118, 161 + 60 * i, 134, 24},
              std::string("settings ") + options[i], options[i]);
      words(*Form2, Form2->Image2, clear ? "clearclose.bmp" : "close.bmp", {0, 0, 88, 44},
            "button Close", "Close");
      platform::TLabel* const ranks[] = {&Form2->Label2, &Form2->Label3, &Form2->Label4,
                                         &Form2->Label7, &Form2->Label8};
      platform::TLabel* const names[] = {&Form2->Label11, &Form2->Label12, &Form2->Label13,
                                         &Form2->Label14, &Form2->Label15};
      platform::TLabel* const scores[] = {&Form2->Label16, &Form2->Label17, &Form2->Label18,
                                          &Form2->Label19, &Form2->Label20};
      for (int i = 0; i < 5; ++i) {
        const std::string row = std::to_string(i + 1);
        label(*Form2, *ranks[i], "table rank " + row, ranks[i]->Caption());
        label(*Form2, *names[i], "table name " + row, names[i]->Caption());
        label(*Form2, *scores[i], "table score " + row, scores[i]->Caption());
      }
      label(*Form2, Form2->Label9, "link More Games", Form2->Label9.Caption());
      backend->MouseMove(*Form2, MidX(Form2->Label9), MidY(Form2->Label9));
      RunFor(100);
      label(*Form2, Form2->Label9, "link More Games, pointed at", Form2->Label9.Caption());

      // The start-up status line, on a screen too small and one of too few colours.
      for (platform::ScreenInfo screen : {platform::ScreenInfo{799, 600, 24}, {1024, 768, 8}}) {
        Start(screen);
        program.prefs.ClearView = clear;
        Form1->ApplyClearView();
        RunFor(1200);
        ASSERT_TRUE(Form1->intro.Visible());
        const std::string intro = clear ? "clearintro.bmp" : "intro.bmp";
        words(*Form1, Form1->intro, intro, {20, 80, 260, 50}, "start-up picture CALVORIN",
              "CALVORIN");
        words(*Form1, Form1->intro, intro, {60, 12, 180, 18}, "start-up picture DEEP RED GAMES",
              "DEEP RED GAMES");
        ASSERT_TRUE(Form1->Label2.Visible());
        label(*Form1, Form1->Label2,
              "start-up line " + std::to_string(screen.bits_per_pixel) + " bit",
              Form1->Label2.Caption());
      }
    }
  }
  std::printf("%-40s %8s %8s\n", "lowest ratio over the languages", "plain", "clear");
  for (const auto& [what, ratios] : lowest)
    std::printf("%-40s %8.2f %8.2f\n", what.c_str(), ratios.first, ratios.second);
}

using CatalogLettering = CommandsApp;

// In every language, in both views, every lettered picture the game shows is the one the
// catalog gives: the settings screen's background and Close, the panel's OK, Yes and No, and
// the words of the board (the board itself holds the field as well). Where a word of the
// catalog is not the English one, the picture is not the English one either.
TEST_F(CatalogLettering, EveryLetteredPictureIsTheCatalogsInBothViewsAndEveryLanguage) {
  const auto dir = LetteredDir("de");
  if (!dir) GTEST_SKIP() << "this tree letters no pictures";
  // The pictures match pixel for pixel only when each line of the stack that lettered them
  // (the faces it opened) is as in the one that drew assets/.
  const std::string committed = ReadText(std::filesystem::path(CALVORIN_ASSETS_DIR) / "FONTSTACK");
  std::istringstream lettered(ReadText(*dir / "FONTSTACK"));
  std::string other_stack;
  for (std::string line; std::getline(lettered, line);)
    if (committed.find(line + "\n") == std::string::npos) other_stack = line;
  const auto english = [](const std::string& file) {
    return *ReadBmp(std::filesystem::path(CALVORIN_ASSETS_DIR) / file);
  };
  const auto translated = [](std::initializer_list<const char*> words) {
    for (const char* word : words)
      if (std::string(_(word)) != word) return true;
    return false;
  };
  int languages_with_own_close = 0;
  for (const std::string& language : AllLanguages()) {
    const InLanguage in(language);
    for (bool clear : {false, true}) {
      const std::string where = Shown(language) + (clear ? ", clear view" : ", plain view");
      Fresh();
      ASSERT_EQ(platform::CatalogLanguage(), language);
      if (clear) Key('C');
      Settle();
      const auto expect = [&](const Bitmap& got, const std::string& file,
                              std::initializer_list<const char*> words) {
        if (translated(words)) {
          EXPECT_FALSE(Same(got, english(file))) << where << ": " << file << " is English";
        }
        if (!other_stack.empty()) return;
        const std::optional<Bitmap> want = CatalogPicture(language, file);
        ASSERT_TRUE(want) << where << ": " << file;
        const auto difference = expected::FirstDifference(got, *want);
        EXPECT_FALSE(difference) << where << ": " << file << " differs from the catalog's at "
                                 << difference.value_or("");
      };
      expect(Form1->mesaj.Picture(), clear ? "clearmesaj.bmp" : "mesaj.bmp", {});
      expect(Form1->intro.Picture(), clear ? "clearintro.bmp" : "intro.bmp", {});
      expect(Form1->butonok.Picture(), clear ? "clearok.bmp" : "butonok.bmp", {"OK"});
      expect(Form1->yes.Picture(), clear ? "clearyes.bmp" : "yes.bmp", {"Yes"});
      expect(Form1->nope.Picture(), clear ? "clearno.bmp" : "nope.bmp", {"No"});
      // The board's words, wherever either view's words lie.
      const std::optional<Bitmap> plain_board = CatalogPicture(language, "board.bmp");
      const std::optional<Bitmap> clear_board = CatalogPicture(language, "clearboard.bmp");
      const std::optional<Bitmap> bare = BarePicture("board.bmp");
      ASSERT_TRUE(plain_board && clear_board && bare);
      const Bitmap& want = clear ? *clear_board : *plain_board;
      const Bitmap english_board = english(clear ? "clearboard.bmp" : "board.bmp");
      const Bitmap& got = Form1->Image1.Picture();
      int word_pixels = 0, wrong = 0, not_english = 0;
      for (int y = 0; y < bare->Height(); ++y)
        for (int x = 0; x < bare->Width(); ++x)
          if (plain_board->Pixel(x, y) != bare->Pixel(x, y) ||
              clear_board->Pixel(x, y) != bare->Pixel(x, y)) {
            ++word_pixels;
            wrong += got.Pixel(x, y) != want.Pixel(x, y);
            not_english += got.Pixel(x, y) != english_board.Pixel(x, y);
          }
      EXPECT_GT(word_pixels, 300) << where;
      if (other_stack.empty()) {
        EXPECT_EQ(wrong, 0) << where << ": of the board's " << word_pixels << " word pixels";
      }
      if (translated({"LEVEL", "NEXT", "SCORE"})) {
        EXPECT_GT(not_english, 0) << where << ": the board's words are English";
      }
      Key('T');
      Settle();
      ASSERT_TRUE(Form2->Visible());
      expect(Form2->Image1.Picture(), clear ? "clearsettings.bmp" : "settings.bmp",
             {"Settings", "Best Scores", "Sound FX", "Show Next 3", "Animated", "Clear view"});
      expect(Form2->Image2.Picture(), clear ? "clearclose.bmp" : "close.bmp", {"Close"});
      languages_with_own_close += clear && translated({"Close"});
      // Switched on the settings screen itself, its pictures follow at once.
      Click(Form2->Image10);
      Settle();
      expect(Form2->Image1.Picture(), clear ? "settings.bmp" : "clearsettings.bmp",
             {"Settings", "Best Scores", "Sound FX", "Show Next 3", "Animated", "Clear view"});
      expect(Form2->Image2.Picture(), clear ? "close.bmp" : "clearclose.bmp", {"Close"});
    }
  }
  EXPECT_GT(languages_with_own_close, 0) << "no catalog translates Close: nothing was compared";
  if (!other_stack.empty())
    GTEST_SKIP() << "this font stack is not the one that drew assets/ (" << other_stack
                 << "): the pictures were only checked not to be English";
}

}  // namespace
