// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the headless backend: placement on the screen and the start-up sequence.
#include <gtest/gtest.h>

#include <set>

#include "expected_pictures.h"
#include "game/board.h"
#include "main_window_app.h"
#include "media/assets.h"
#include "platform/keys.h"
#include "record_files.h"
#include "records/file_system.h"
#include "screen/main_window.h"

using platform::Application;

namespace {

using Startup = MainWindowApp;

}  // namespace

// The origin is half the difference between the screen and the 800x600 play area, rounded towards
// zero. For 797 wide that is -3 / 2 = -1, where rounding down would give -2; for 799 it is 0, not
// -1. A screen that is too small gives a negative origin, and the picture follows it there.
TEST_F(Startup, PlayAreaIsCentredWithTruncatingDivision) {
  struct Case {
    int w, h, x, y;
  };
  const Case cases[] = {{1024, 768, 112, 84}, {1366, 768, 283, 84}, {800, 600, 0, 0},
                        {799, 600, 0, 0},     {640, 480, -80, -60}, {797, 597, -1, -1}};
  for (const Case& c : cases) {
    Start({c.w, c.h, 24});
    EXPECT_EQ(program.OriginX, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(program.OriginY, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(Form1->Image1.Left(), c.x);
    EXPECT_EQ(Form1->Image1.Top(), c.y);
  }
}

// On a 1024x768 screen the origin is 112, 84, so each position here is a fixed offset plus that.
// The exit button at 780, 125, for instance, lies 668 right of and 41 below the play area's
// corner.
TEST_F(Startup, ControlsSitAtTheirOffsetsFromTheOrigin) {
  Start({1024, 768, 24});
  struct Case {
    const platform::TControl& control;
    int left, top, width, height;
  };
  const Case cases[] = {
      {Form1->Image1, 112, 84, 800, 600}, {Form1->bexit, 780, 125, 44, 44},
      {Form1->next3, 237, 284, 60, 212},  {Form1->intro, 362, 284, 300, 200},
      {Form1->Label2, 283, 504, 457, 16}, {Form1->Edit1, 402, 383, 225, 17},
      {Form1->cebun, 196, 548, 137, 18},  {Form1->scorul, 197, 614, 130, 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.control.Left(), c.left) << c.control.Name;
    EXPECT_EQ(c.control.Top(), c.top) << c.control.Name;
    EXPECT_EQ(c.control.Width(), c.width) << c.control.Name;
    EXPECT_EQ(c.control.Height(), c.height) << c.control.Name;
  }
  EXPECT_EQ(Form1->ClientWidth, 1024) << "the main window covers the screen";
  EXPECT_EQ(Form1->ClientHeight, 768);
}

TEST_F(Startup, DisplayChecksDecideWhetherTheGameScreenAppears) {
  const char* size = "Minimum video mode required is 800x600 !";
  const char* depth = "Minimum color quality is 16 bits per pixel !";
  struct Case {
    int w, h, bpp;
    const char* message;  // nullptr: both checks pass
  };
  // The cases sit on the limits: 16 bits pass and 15 fail, 800x600 passes and 799 or 599 fails. A
  // depth of 0 passes too. When both checks fail, as with 800x599 at 8 bits, the size message is
  // the one shown.
  const Case cases[] = {
      {1024, 768, 24, nullptr}, {800, 600, 16, nullptr}, {1024, 768, 0, nullptr},
      {799, 600, 24, size},     {640, 480, 24, size},    {800, 599, 8, size},
      {1024, 768, 8, depth},    {1024, 768, 15, depth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bpp);
    Start({c.w, c.h, c.bpp});
    // 999 ms and then 1 more pin the label to the second tick exactly, with ticks 500 ms apart.
    // When both checks pass the label still appears, but with an empty caption.
    RunFor(999);
    EXPECT_FALSE(Form1->Label2.Visible()) << "the status label shows from the second tick";
    RunFor(1);
    EXPECT_TRUE(Form1->Label2.Visible());
    EXPECT_EQ(Form1->Label2.Caption(), c.message ? c.message : "");
    EXPECT_EQ(Form1->DisplayCheckFailed, c.message != nullptr);

    // The virtual clock stands where the last event left it, so Now after Run tells which tick was
    // the last: 8 x 500 = 4000 for a failed check, 9 x 500 = 4500 for a normal start.
    Application.Run();  // ends by itself: terminated, or nothing more can happen
    EXPECT_EQ(Application.Terminated(), c.message != nullptr);
    if (c.message) {
      EXPECT_EQ(Now(), 4000u) << "the program ends at the eighth tick";
      EXPECT_FALSE(Form1->Image1.Visible()) << "the game screen never shows";
      EXPECT_TRUE(Form1->intro.Visible());
      EXPECT_TRUE(Form1->Game.state.Busy);
    } else {
      EXPECT_EQ(Now(), 4500u) << "after the ninth tick no timer runs";
      EXPECT_TRUE(Form1->Image1.Visible());
      EXPECT_FALSE(Form1->Game.state.Busy);
    }
  }
}

// The checks come before the RunFor in each pass, so a pass sees the state after tick x 500 ms.
// The game screen appears at tick 8 but Busy clears only at 9, which leaves one tick where the
// controls show and the program is not yet ready.
TEST_F(Startup, SequenceRevealsTheGameScreenAtTickEightAndTheFieldAtNine) {
  Start({1024, 768, 24});
  const platform::TControl* revealed[] = {&Form1->Image1, &Form1->bhelp, &Form1->bplay,
                                          &Form1->btune,  &Form1->bexit, &Form1->scorul,
                                          &Form1->nivelul};
  for (int tick = 0; tick <= 9; ++tick) {
    SCOPED_TRACE(testing::Message() << "tick " << tick);
    EXPECT_EQ(Form1->IntroTick, tick);
    EXPECT_EQ(Form1->intro.Visible(), tick < 8);
    EXPECT_EQ(Form1->Label2.Visible(), tick >= 2 && tick < 8);
    for (const platform::TControl* c : revealed) EXPECT_EQ(c->Visible(), tick >= 8) << c->Name;
    EXPECT_TRUE(Form1->next3.Visible());
    EXPECT_FALSE(Form1->mesaj.Visible());
    EXPECT_EQ(Form1->Game.state.Busy, tick < 9);
    RunFor(500);
  }
  // The last pass of the loop ran another 500 ms, in which a tenth tick would have come if the
  // timer were still on.
  EXPECT_EQ(Form1->IntroTick, 9) << "Timer1 stops after the ninth tick";
  EXPECT_FALSE(Form1->Timer1.Enabled());
}

TEST_F(Startup, FirstPressSkipsToTheReadyBoardOnceTheDisplayIsChecked) {
  using platform::MouseButton;
  enum Input { Key, KeyRepeat, Click, RightClick };
  enum Outcome {
    Ready,   // the ready board at the press
    RunsOn,  // the sequence as without the press: ready at 4500 ms
    Ends,    // the check's message, then the end at 4000 ms
  };
  struct Case {
    const char* what;
    platform::ScreenInfo screen;
    std::uint32_t at;  // ms after the start
    Input input;
    int key;  // for a key: its code; for a click: 1 on Play's spot, 0 on the intro picture
    Outcome outcome;
  };
  const platform::ScreenInfo good{1024, 768, 24}, small{640, 480, 24};
  // The times fall on each side of the sequence's steps: before the first tick at 500, before the
  // checks at 1000, and after the reveal at 4000. A press before 1000 has to bring the checks
  // forward, which is why the small screen must still end with its message and never reach the
  // board.
  const Case cases[] = {
      {"P, which is Play once ready", good, 1000, Key, 'P', Ready},
      {"S, which switches the sound", good, 3000, Key, 'S', Ready},
      {"H, which opens help", good, 1500, Key, 'H', Ready},
      {"a key the game gives no meaning", good, 2000, Key, platform::VK_OTHER, Ready},
      {"a click on Play's spot", good, 1000, Click, 1, Ready},
      {"a right click on the intro picture", good, 2500, RightClick, 0, Ready},
      {"a controller's Start, which is Play once ready", good, 1200, Key, platform::VK_PAD_START,
       Ready},
      {"a key before the first tick", good, 300, Key, platform::VK_SPACE, Ready},
      {"a key before the checks", good, 700, Key, platform::VK_RETURN, Ready},
      {"a key once the board is revealed", good, 4200, Key, 'P', Ready},
      {"a held key's repeat", good, 1000, KeyRepeat, 'P', RunsOn},
      {"the stick pushed", good, 1000, Key, platform::VK_STICK_UP, RunsOn},
      {"F11, which switches the window", good, 1000, Key, platform::VK_F11, RunsOn},
      {"a key before the checks on a small screen", small, 700, Key, platform::VK_SPACE, Ends},
      {"a key before the first tick on a small screen", small, 200, Key, 'P', Ends},
      {"a click after a failed check", small, 2000, Click, 0, Ends},
  };
  const auto welcome = media::Asset("welcome.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.screen);
    // The record of sounds is cleared after each Start, so that the count of welcomes further down
    // belongs to this case alone.
    sound.events.clear();
    // Each case gets its own empty folder, which makes the listing at the end a full account of
    // what the program wrote during it.
    records_test::TempDir dir;
    UseFolder(dir.Dir());
    program.options = {1, 1, 1};
    int spawned = 0;
    // Counts the commands that would be started and reports success. It refers to a counter that
    // lives for one pass only, so it has to be set again for each case.
    program.Spawn = [&spawned](const std::vector<std::string>&) {
      ++spawned;
      return true;
    };
    RunFor(c.at);

    // Play is still hidden at most of these times, but it already has its place, so its middle can
    // be worked out and pressed. For keys the point is computed and not used.
    const platform::TControl& spot = c.key == 1 ? Form1->bplay : Form1->intro;
    const int x = spot.Left() + spot.Width() / 2, y = spot.Top() + spot.Height() / 2;
    switch (c.input) {
      case Key:
      case KeyRepeat:
        backend->KeyDown(*Form1, c.key, 0, c.input == KeyRepeat);
        break;
      case Click:
      case RightClick: {
        const MouseButton b = c.input == Click ? MouseButton::Left : MouseButton::Right;
        backend->MouseDown(*Form1, x, y, b);
        Application.ProcessMessages();  // the release comes after the press is handled
        backend->MouseUp(*Form1, x, y, b);
        break;
      }
    }
    Application.ProcessMessages();
    // The clock has not moved since the press, so the board was made ready inside the handling of
    // the press itself and not by a tick that came soon after.
    EXPECT_EQ(Now(), c.at) << "the press is taken at once";

    EXPECT_EQ(Form1->Game.state.Busy, c.outcome != Ready) << "Busy clears at the press";
    EXPECT_EQ(Form1->Image1.Visible(), c.outcome == Ready);
    EXPECT_EQ(Form1->bplay.Visible(), Form1->Image1.Visible());
    EXPECT_EQ(Form1->intro.Visible(), !Form1->Image1.Visible());
    if (c.outcome == Ready) {
      EXPECT_FALSE(Form1->Label2.Visible());
      EXPECT_TRUE(Form1->scorul.HasPicture()) << "the readouts are drawn";
      // Compares the middle of one cell, 30 right and 25 down in the 60x51 picture, with the empty
      // cell's own pixel. This shows that the field was really drawn and not just marked as ready.
      const game::Point o = Form1->Game.board.Origin(5, 9);
      EXPECT_EQ(backend->WindowImage(*Form1).Pixel(program.OriginX + o.x + 30,
                                                   program.OriginY + o.y + 25),
                Form1->Image3.Picture().Pixel(30, 25))
          << "the empty cells are on screen";
    }
    // Only presses before 1000 ms are looked at, since by the second tick the checks have run and
    // the label shows without any press.
    if (c.outcome == Ends && c.at < 1000) {
      EXPECT_TRUE(Form1->Label2.Visible()) << "the checks ran at the press";
      EXPECT_EQ(Form1->Label2.Caption(), "Minimum video mode required is 800x600 !");
    }
    EXPECT_EQ(Plays(welcome), 1) << "the welcome plays once, at the first tick or the press";

    if (c.outcome == Ready) {
      // The count is kept because a skipped sequence stops wherever it was, not at 9. The 5000 ms
      // that follow are longer than the whole sequence, so any timer left running would change it.
      const std::int32_t ticks = Form1->IntroTick;
      RunFor(5000);
      EXPECT_EQ(Form1->IntroTick, ticks) << "no later tick runs";
      EXPECT_FALSE(Form1->Timer1.Enabled());
      EXPECT_FALSE(Application.Terminated());
    } else if (c.outcome == RunsOn) {
      // Brings the clock to 4499 whatever the time of the press; for a press at 1000 that is 3499
      // ms more. The last millisecond then reaches the ninth tick, so the ignored press neither
      // hurried nor delayed it.
      RunFor(4499 - c.at);
      EXPECT_TRUE(Form1->Game.state.Busy);
      RunFor(1);
      EXPECT_FALSE(Form1->Game.state.Busy) << "ready at the ninth tick";
    } else {
      Application.Run();
      EXPECT_TRUE(Application.Terminated());
      EXPECT_EQ(Now(), 4000u) << "the program ends at the eighth tick";
      EXPECT_FALSE(Form1->Image1.Visible());
    }
    EXPECT_FALSE(Form1->Game.state.GameInProgress) << "no game starts";
    EXPECT_EQ(program.options.SoundOn, 1) << "no option switches";
    // The board takes the kept game's lock as it shows, and F11 remembers the window's mode:
    // nothing else is written.
    std::set<std::string> written;
    if (c.outcome != Ends) {
      written.insert("calvorin.game.lock");
      // Where the records' lock is a file, claiming the kept game takes it a moment.
      if (*records::sys::FolderLockName()) written.insert(records::sys::FolderLockName());
    }
    if (c.input == Key && c.key == platform::VK_F11) written.insert("calvorin.prefs");
    // Preferences may still be waiting to be written, so they are flushed before the folder is
    // listed; otherwise a file that was due could be missed.
    FlushPrefs();
    EXPECT_EQ(dir.Entries(), written) << "nothing else is written";
    EXPECT_EQ(spawned, 0) << "help does not open";
    // Counted again at the end, because a press before the first tick plays the welcome itself,
    // and the tick that would have played it must not do so a second time.
    EXPECT_EQ(Plays(welcome), 1);
  }
}

TEST_F(Startup, WelcomeIsTheOnlySoundAndPlaysAtTheFirstTick) {
  Start({1024, 768, 24});
  RunFor(499);
  EXPECT_TRUE(sound.events.empty());
  RunFor(5000);
  const auto welcome = media::Asset("welcome.wav");
  ASSERT_FALSE(welcome.empty());
  // Clips are told apart by the address of their data, not by their bytes, so this relies on Asset
  // giving the same memory each time. Stop events carry no new sound and are left out.
  std::vector<const std::uint8_t*> played;
  for (const auto& e : sound.events)
    if (!e.stop) played.push_back(e.data);
  EXPECT_EQ(played, (std::vector<const std::uint8_t*>{welcome.data()}));
}

TEST_F(Startup, EmptyFieldIsOnScreenAfterTheNinthTick) {
  Start({1024, 768, 24});
  const platform::Bitmap& empty = Form1->Image3.Picture();
  ASSERT_EQ(empty.Width(), 60);
  ASSERT_EQ(empty.Height(), 51);
  RunFor(4000);
  Application.ProcessMessages();
  // A copy, not a reference: the window's image goes on changing, and this one has to keep the
  // state after the eighth tick to be compared with the ninth.
  const platform::Bitmap before = backend->WindowImage(*Form1);
  RunFor(500);
  Application.ProcessMessages();
  const platform::Bitmap& after = backend->WindowImage(*Form1);
  int cells = 0;
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) {
      if (!game::IsFieldSlot(c, r)) continue;
      const game::Point o = Form1->Game.board.Origin(c, r);
      // The middle of the cell shows the empty picture's spot.
      const int x = program.OriginX + o.x, y = program.OriginY + o.y;
      EXPECT_EQ(after.Pixel(x + 30, y + 25), empty.Pixel(30, 25)) << c << "," << r;
      // Outer corners of the edge columns, which no neighbour covers, keep the board.
      if (c == 1) {
        EXPECT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << "corner of " << r;
      }
      if (c == 9) {
        EXPECT_EQ(after.Pixel(x + 59, y), before.Pixel(x + 59, y)) << "corner of " << r;
      }
      ++cells;
    }
  // Slots outside the field are skipped in the loop, so the count makes sure that all 61 cells
  // were compared and that the loop did not pass by checking too few.
  EXPECT_EQ(cells, 61);
  // Shows that the comparison above means something: at the eighth tick the board has a different
  // colour at this spot, so the match after the ninth comes from the cells being drawn.
  EXPECT_NE(before.Pixel(program.OriginX + 489 + 30, program.OriginY + 276 + 25),
            empty.Pixel(30, 25))
      << "the cells appear at the ninth tick, not before";
}

TEST_F(Startup, NinthTickShowsTheReadoutsAndThePreview) {
  Start({1024, 768, 24});
  // The options are set before the ninth tick draws the strip, with ShowNext on, so that the queue
  // is there to compare.
  program.options = {1, 1, 1};
  RunFor(4000);
  EXPECT_FALSE(Form1->scorul.HasPicture()) << "the readouts stay empty until the ninth tick";
  EXPECT_FALSE(Form1->nivelul.HasPicture());
  EXPECT_EQ(expected::FirstDifference(Form1->next3.Picture(), expected::Strip({})), std::nullopt)
      << "the strip is black until the ninth tick";
  RunFor(500);
  EXPECT_EQ(expected::FirstDifference(Form1->scorul.Picture(), expected::Number("0", 5, 130)),
            std::nullopt)
      << "score 0";
  // The level is padded to two digits while the score is not, so a new game shows 01 beside 0.
  EXPECT_EQ(expected::FirstDifference(Form1->nivelul.Picture(), expected::Number("01", 0, 26)),
            std::nullopt)
      << "level 01";
  const game::PieceQueue& q = Form1->Game.queue;
  EXPECT_NE(q.CurrentPiece, q.NextPiece);
  EXPECT_NE(q.CurrentPiece, q.ThirdPiece);
  EXPECT_NE(q.NextPiece, q.ThirdPiece);
  // The strip is 60 wide and 212 high, so the numbers are distances from its top: the third piece
  // is uppermost, the next one at 80, and the current one lowest at 160.
  EXPECT_EQ(expected::FirstDifference(
                Form1->next3.Picture(),
                expected::Strip({{q.ThirdPiece, 0}, {q.NextPiece, 80}, {q.CurrentPiece, 160}})),
            std::nullopt)
      << "the queue in the strip";
}

TEST_F(Startup, EachRunDrawsItsOwnQueue) {
  // The generator is seeded from the clock: a handful of start-ups do not all agree.
  std::set<int> queues;
  for (int run = 0; run < 8; ++run) {
    Start({1024, 768, 24});
    const game::PieceQueue& q = Form1->Game.queue;
    for (int c : {q.CurrentPiece, q.NextPiece, q.ThirdPiece}) EXPECT_TRUE(c >= 1 && c <= 7) << c;
    // Packs the three pieces into one number, so 3, 5 and 1 become 351. As each is from 1 to 7,
    // different queues cannot give the same number.
    queues.insert(q.CurrentPiece * 100 + q.NextPiece * 10 + q.ThirdPiece);
  }
  // Three different pieces out of seven can stand in 7 x 6 x 5 = 210 orders, so two runs may well
  // agree by chance; only all eight agreeing counts as a failure.
  EXPECT_GT(queues.size(), 1u);
}
