// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window on the headless backend: the image buttons' press and
// release, the keys in their order, the message panel's answers and the name field.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "commands_app.h"
#include "platform/keys.h"
#include "platform/session.h"
#include "platform/utf8.h"
#include "screen/links.h"

using platform::MouseButton;
using platform::TImage;

namespace {

// These texts are compared whole with what the panel shows, and tests that open a panel by hand
// pass the same ones in. A changed wording in the program has to be changed here too.
constexpr const char* kQuestion = "Game in progress...Abort?";
constexpr const char* kPlainEnd = "Game Over. Press Play to start a new one.";
constexpr const char* kNewBest = "Game Over. New Highscore! Your name?";

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A free cell whose middle lies outside the message panel.
constexpr game::Slot kFreeCell{1, 5};

using Commands = CommandsApp;

// The seven buttons with their rest places (offsets from the play area's origin).
struct ButtonCase {
  const char* name;
  // Pointers to members, because the table is built at namespace scope and is bound to no window.
  // Each test applies them to the Form1 it has at that moment, as in (*Form1).*b.image.
  TImage TForm1::*image;
  bool TForm1::PressedFlags::*pressed;
  int dx, dy;
};
const ButtonCase kButtons[] = {
    {"Play", &TForm1::bplay, &TForm1::PressedFlags::bplay, 321, 515},
    {"Help", &TForm1::bhelp, &TForm1::PressedFlags::bhelp, 321, 41},
    {"Exit", &TForm1::bexit, &TForm1::PressedFlags::bexit, 668, 41},
    {"Settings", &TForm1::btune, &TForm1::PressedFlags::btune, 668, 515},
    {"OK", &TForm1::butonok, &TForm1::PressedFlags::butonok, 378, 326},
    {"Yes", &TForm1::yes, &TForm1::PressedFlags::yes, 333, 326},
    {"No", &TForm1::nope, &TForm1::PressedFlags::nope, 423, 326},
};

TEST_F(Commands, PressSinksTheButtonAndClicksReleaseBringsItBack) {
  for (std::uint8_t sound_on : {1, 0}) {
    for (const ButtonCase& b : kButtons) {
      SCOPED_TRACE(testing::Message() << b.name << ", SoundOn " << int(sound_on));
      Fresh({sound_on, 1, 1});
      // Busy refuses every release, so only the press and the spring-back are seen.
      Form1->ShowMessagePanel(2, kQuestion, false);
      // Kind 2 brings Yes and No, and kind 1 laid over it adds OK, so the three answer buttons are
      // there to be pressed along with the other four.
      Form1->ShowMessagePanel(1, kPlainEnd, false);
      Form1->Game.state.Busy = true;
      // Drops whatever the setup played, so that the counts below belong to the press.
      sound.events.clear();
      TImage& image = (*Form1).*b.image;
      Press(image);
      RunFor(10);
      // A pressed button sits two pixels right of and below its rest place: Play goes from (321,
      // 515) to (323, 517), counted from the play area's origin.
      EXPECT_EQ(image.Left(), program.OriginX + b.dx + 2);
      EXPECT_EQ(image.Top(), program.OriginY + b.dy + 2);
      EXPECT_TRUE(Form1->Pressed.*b.pressed);
      // SoundOn is 1 or 0 here, so it doubles as the expected number of plays.
      EXPECT_EQ(Plays("click.wav"), sound_on);
      EXPECT_EQ(AllPlays(), sound_on) << "a press plays nothing else";
      // The release goes to the window at (5, 5), not to the image. The button must spring back
      // wherever the mouse is let go, and even though Busy refuses the action.
      ReleaseAt(*Form1, 5, 5);
      RunFor(10);
      EXPECT_EQ(image.Left(), program.OriginX + b.dx);
      EXPECT_EQ(image.Top(), program.OriginY + b.dy);
    }
  }
}

// When the release of each button acts: a table of the situations it meets.
TEST_F(Commands, ReleaseActsOnlyWhenTheButtonsConditionsHold) {
  // For OK, Yes and No the panel is opened in BusySet as well, since they have nothing to answer
  // without it. Their BusySet rows thus differ from their PanelUp rows in the Busy flag alone.
  enum Situation { Idle, PanelUp, BusySet };
  struct Case {
    const char* button;
    Situation situation;
    bool acts;
  };
  const Case cases[] = {
      {"Play", Idle, true},     {"Play", PanelUp, false},     {"Play", BusySet, false},
      {"Help", Idle, true},     {"Help", PanelUp, false},     {"Help", BusySet, false},
      {"Exit", Idle, true},     {"Exit", PanelUp, false},     {"Exit", BusySet, false},
      {"Settings", Idle, true}, {"Settings", PanelUp, false}, {"Settings", BusySet, false},
      {"OK", PanelUp, true},    {"OK", BusySet, false},       {"Yes", PanelUp, true},
      {"Yes", BusySet, false},  {"No", PanelUp, true},        {"No", BusySet, false},
  };
  // What each button's action leaves behind.
  const std::map<std::string, std::function<bool()>> acted = {
      {"Play", [] { return Form1->Game.state.GameInProgress; }},
      {"Help", [this] { return !spawned.empty(); }},
      {"Exit", [] { return platform::Application.Terminated(); }},
      {"Settings", [] { return Form2->Visible(); }},
      {"OK", [this] { return !PanelShown(); }},
      {"Yes", [this] { return !Form1->Game.state.GameInProgress && PanelText() == kPlainEnd; }},
      {"No", [this] { return !PanelShown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " in situation " << c.situation);
    // The name is compared as a std::string, by content and not by pointer. The result is used
    // without a check against the end, so each button named in the cases must be spelled as in
    // kButtons.
    const ButtonCase& b =
        *std::find_if(std::begin(kButtons), std::end(kButtons),
                      [&](const ButtonCase& x) { return x.name == std::string(c.button); });
    Fresh({0, 1, 1});
    const bool answer = std::string(c.button) == "OK" || std::string(c.button) == "Yes" ||
                        std::string(c.button) == "No";
    if (std::string(c.button) == "Yes") {
      Key('P');  // Yes aborts a game that runs
      Settle();
      // A score of 0 makes the aborted game end with kPlainEnd, which the check for Yes looks for.
      // A score that enters the table would bring kNewBest and the name field instead.
      Form1->Game.state.Score = 0;
    }
    if (answer || c.situation == PanelUp)
      Form1->ShowMessagePanel(std::string(c.button) == "OK" ? 1 : 2, kQuestion, false);
    // Set last, because a busy window ignores keys and the P above would not start the game that
    // Yes needs.
    if (c.situation == BusySet) Form1->Game.state.Busy = true;

    Click((*Form1).*b.image);
    Settle();
    EXPECT_EQ(acted.at(c.button)(), c.acts) << "right after the release";
    // The flag shows which way the release went: an accepted one clears it, a refused one returns
    // early and leaves it set until a later press and release.
    EXPECT_EQ(Form1->Pressed.*b.pressed, !c.acts) << "a refused release leaves the flag set";

    // Nothing happens later either, when Busy is released or the panel goes.
    Form1->Game.state.Busy = false;
    // The panel is taken away for Play, Help, Exit and Settings, to show that a refused command
    // was not put aside for later. For the answers it must stay, because hiding it here would
    // itself make the checks for OK and No true.
    if (!answer) Form1->HideMessagePanel();
    Settle();
    EXPECT_EQ(acted.at(c.button)(), c.acts) << "later";
  }
}

// What counts is the button that was pressed, not the place of the release or which mouse button
// did it. A right click starts a game like a left one, and so does a release at (3, 3).
TEST_F(Commands, ReleaseActsWithAnyMouseButtonAndAwayFromTheButton) {
  struct Case {
    MouseButton button;
    bool away;
  };
  const Case cases[] = {{MouseButton::Left, false},
                        {MouseButton::Right, false},
                        {MouseButton::Middle, false},
                        {MouseButton::Left, true},
                        {MouseButton::Right, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << int(c.button) << (c.away ? ", away" : ""));
    Fresh();
    Press(Form1->bplay, c.button);
    if (c.away)
      ReleaseAt(*Form1, 3, 3, c.button);  // outside the play area altogether
    else
      Release(Form1->bplay, c.button);
    Settle();
    EXPECT_TRUE(Form1->Game.state.GameInProgress) << "Play started a game";
    EXPECT_FALSE(Form1->Pressed.bplay);
    EXPECT_EQ(Form1->bplay.Left(), program.OriginX + 321);
  }
}

TEST_F(Commands, ReleaseSpringsBackAndClearsItsFlagThenWaitsFiftyBeforeActing) {
  // The help action is the easiest to watch: it records the moment it runs.
  struct Seen {
    std::uint64_t at;
    int left;
    bool flag;
  };
  std::vector<Seen> seen;
  // This runs inside the help action, so it sees the button and its flag exactly as they are when
  // the action begins. Returning true reports a started browser, which keeps the fallback from
  // being tried and leaves one record.
  program.Spawn = [&](const std::vector<std::string>&) {
    seen.push_back({Now(), Form1->bhelp.Left(), Form1->Pressed.bhelp});
    return true;
  };
  Press(Form1->bhelp);
  RunFor(10);
  const std::uint64_t released = Now();
  Release(Form1->bhelp);
  platform::Application.ProcessMessages();
  ASSERT_EQ(seen.size(), 1u);
  // The wait is checked exactly, not as a minimum. The time is taken just before the release is
  // posted, so the 50 covers the release handler from its start to its action.
  EXPECT_EQ(seen[0].at - released, 50u);
  EXPECT_EQ(seen[0].left, program.OriginX + 321) << "back at rest before the action";
  EXPECT_FALSE(seen[0].flag);
}

TEST_F(Commands, PlayPressedDuringAMoveDoesNothingThenOrLater) {
  Key('P');
  Settle();
  ASSERT_TRUE(Form1->Game.state.GameInProgress);
  const std::int32_t moves = Form1->Game.state.PlayerMoves;
  // The press and release arrive while the move waits in its pauses.
  game::Slot cell{0, 0};
  // Column 0 lies outside the field, whose columns count from 1, so it means "not found yet". The
  // break leaves the inner loop alone, and the test of cell.col in the outer loop's condition ends
  // the search. IsFieldSlot comes before At, so slots outside the field are not read.
  for (int c = 1; c <= game::kColumns && cell.col == 0; ++c)
    for (int r = 1; r <= game::kRows; ++r)
      if (game::IsFieldSlot(c, r) && Form1->Game.board.At(c, r) == game::EmptyCell) {
        cell = {c, r};
        break;
      }
  ClickCell(cell.col, cell.row);
  Click(Form1->bplay);
  // The clicks above are posted but not handled until Settle, so this drops the sounds of starting
  // the game and keeps the press of Play, which must still click once.
  sound.events.clear();
  Settle();
  ASSERT_EQ(Form1->Game.state.PlayerMoves, moves + 1) << "the move was made";
  EXPECT_EQ(Plays("click.wav"), 1) << "the press clicked";
  EXPECT_EQ(Form1->bplay.Left(), program.OriginX + 321) << "and the button sprang back";
  EXPECT_TRUE(Form1->Pressed.bplay) << "the refused release leaves its flag";
  EXPECT_FALSE(PanelShown()) << "no abort question, then";
  // A second Settle gives a command that was merely delayed the chance to show itself. The release
  // was refused for good, so no question may appear.
  Settle();
  EXPECT_FALSE(PanelShown()) << "nor later";
  EXPECT_TRUE(Form1->Game.state.GameInProgress);
}

// ---- The keys ----

TEST_F(Commands, EnterAndSpaceAreDecidedByThePanelWhenTheyArrive) {
  // The situation in which the key arrives. Question is reached as a player would, with Esc in a
  // running game, while Notice is opened by hand with no game behind it.
  enum Before { NoGame, Playing, Question, Notice };
  struct Case {
    int key;
    Before before;
    // One key press takes one step. Enter in a running game asks and leaves the game on. Enter on
    // the question ends the game and leaves the end notice up, so the same press does not go on to
    // answer that notice.
    bool game_after;
    bool panel_after;
    const char* text_after;  // when the panel shows
  };
  const Case cases[] = {
      {platform::VK_RETURN, NoGame, true, false, ""},
      {platform::VK_SPACE, NoGame, true, false, ""},
      // Play asks, and the same key does not answer its own question.
      {platform::VK_RETURN, Playing, true, true, kQuestion},
      {platform::VK_SPACE, Playing, true, true, kQuestion},
      // On the question they answer Yes.
      {platform::VK_RETURN, Question, false, true, kPlainEnd},
      {platform::VK_SPACE, Question, false, true, kPlainEnd},
      // On a notice they answer OK.
      {platform::VK_RETURN, Notice, false, false, ""},
      {platform::VK_SPACE, Notice, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " before " << c.before);
    Fresh();
    if (c.before == Playing || c.before == Question) {
      Key('P');
      Settle();
      // With nothing scored, a Yes leads to kPlainEnd and not to the request for a name, which the
      // Question rows depend on.
      Form1->Game.state.Score = 0;
    }
    if (c.before == Question) {
      Key(platform::VK_ESCAPE);
      Settle();
      ASSERT_EQ(PanelText(), kQuestion);
    }
    if (c.before == Notice) Form1->ShowMessagePanel(1, kPlainEnd, false);
    Key(c.key);
    Settle();
    EXPECT_EQ(Form1->Game.state.GameInProgress, c.game_after);
    EXPECT_EQ(PanelShown(), c.panel_after);
    if (c.panel_after) {
      EXPECT_EQ(PanelText(), c.text_after);
    }
  }
}

TEST_F(Commands, EscAndXAskDuringAGameAndDoNothingOnTheQuestion) {
  for (int key : {platform::VK_ESCAPE, int('X')}) {
    SCOPED_TRACE(testing::Message() << "key " << key);
    Fresh();
    Key('P');
    Settle();
    Key(key);
    Settle();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(PanelText(), kQuestion);
    EXPECT_TRUE(Form1->yes.Visible());
    // Both keys are tried in turn on the open question, whichever of them asked it. Neither may
    // count as Yes, as No or as a second request to leave.
    for (int again : {platform::VK_ESCAPE, int('X')}) {
      Key(again);
      Settle();
    }
    EXPECT_TRUE(PanelShown()) << "the question stays";
    EXPECT_TRUE(Form1->Game.state.GameInProgress);
    EXPECT_FALSE(platform::Application.Terminated());
  }
}

TEST_F(Commands, EscAndXWithoutAGameSayGoodbyeWhenSoundIsOnThenEnd) {
  struct Case {
    int key;
    std::uint8_t sound_on;
    // The farewell sound is given 660 to play before the program ends. With sound off nothing is
    // played and the end comes without a wait.
    std::uint64_t wait;
  };
  const Case cases[] = {{platform::VK_ESCAPE, 1, 660},
                        {int('X'), 1, 660},
                        {platform::VK_ESCAPE, 0, 0},
                        {int('X'), 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << ", SoundOn " << int(c.sound_on));
    Fresh({c.sound_on, 1, 1});
    const std::uint64_t t0 = Now();
    Key(c.key);
    // ProcessMessages handles the key to its end, waits included, so the clock has moved by the
    // farewell's wait alone when it is read below.
    platform::Application.ProcessMessages();
    EXPECT_TRUE(platform::Application.Terminated());
    EXPECT_EQ(Now() - t0, c.wait);
    EXPECT_EQ(Plays("byebye.wav"), c.sound_on);
    EXPECT_EQ(AllPlays(), c.sound_on);
  }
}

TEST_F(Commands, ExitButtonWithoutAGameEndsAfterItsWaits) {
  const std::uint64_t t0 = Now();
  Click(Form1->bexit);
  platform::Application.ProcessMessages();
  EXPECT_TRUE(platform::Application.Terminated());
  // The two waits follow each other: 50 between the button's release and its action, then 660 for
  // the sound, 710 in all. The Esc key has no release to wait for and takes 660.
  EXPECT_EQ(Now() - t0, 50u + 660u) << "the release's wait, then the farewell";
  EXPECT_EQ(Plays("byebye.wav"), 1);
}

TEST_F(Commands, OptionKeysToggleTheirFlagAndRewriteTheFile) {
  using Flag = std::uint8_t records::OptionFlags::*;
  struct Case {
    int key;
    Flag flag;
  };
  const Case cases[] = {{'S', &records::OptionFlags::SoundOn},
                        {'A', &records::OptionFlags::Animate},
                        {'N', &records::OptionFlags::ShowNext}};
  for (const Case& c : cases) {
    for (bool notice : {false, true}) {
      SCOPED_TRACE(testing::Message() << char(c.key) << (notice ? " on a notice" : ""));
      Fresh({1, 1, 1});
      if (notice) Form1->ShowMessagePanel(1, kPlainEnd, false);
      Key(c.key);
      Settle();
      EXPECT_EQ(program.options.*c.flag, 0);
      // Each toggle must write the file at once. This first check builds the expected bytes from
      // the live options. The second, after the flag is back, uses a literal {1, 1, 1}, which also
      // shows that the other two flags came through both rewrites unchanged.
      EXPECT_EQ(File("calvorin.ini"), OptionBytes(program.options));
      Key(c.key);
      Settle();
      EXPECT_EQ(program.options.*c.flag, 1);
      EXPECT_EQ(File("calvorin.ini"), OptionBytes({1, 1, 1}));
      EXPECT_EQ(PanelShown(), notice) << "the panel is not touched";
    }
  }
}

// On a Cyrillic or Greek layout the letter keys give no Latin letter: each command then
// takes the key at its letter's place on a US keyboard. A Latin letter of the layout wins.
TEST_F(Commands, LetterCommandsWithoutALatinLayoutLetterTakeTheKeysUsPlace) {
  // The defaults describe a key that does nothing, so a row names just what its key changes and
  // the empty row expects no change at all.
  struct Outcome {
    // The values stand in the order SoundOn, ShowNext, Animate, which is not the order of the
    // letters in the option test above: {1, 0, 1} is what N leaves behind.
    records::OptionFlags options{1, 1, 1};
    bool game = false, settings = false, help = false, question = false;
  };
  struct Case {
    // A layout_key of 0 means that the layout gives no Latin letter, and then us_letter decides.
    // In the row {'S', 'N'} the layout's S wins: sound goes off and ShowNext stays 1.
    int layout_key, us_letter;
    bool in_game;
    Outcome outcome;
  };
  const Case cases[] = {
      {0, 'S', false, {.options = {0, 1, 1}}},
      {0, 'N', false, {.options = {1, 0, 1}}},
      {0, 'A', false, {.options = {1, 1, 0}}},
      {0, 'P', false, {.game = true}},
      {0, 'T', false, {.settings = true}},
      {0, 'H', false, {.help = true}},
      {0, 'X', true, {.game = true, .question = true}},
      // The layout's own letter: S where a US keyboard has N, as a French one has A for Q.
      {'S', 'N', false, {.options = {0, 1, 1}}},
      {'A', 'Q', false, {.options = {1, 1, 0}}},
      // A key with neither does nothing.
      {0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "layout " << c.layout_key << ", US place " << char(c.us_letter));
    Fresh();
    if (c.in_game) {
      Key('P');
      Settle();
    }
    // Sent straight to the backend, because the layout's letter and the key's place on a US
    // keyboard have to be given separately here.
    backend->KeyDown(*Form1, c.layout_key, 0, false, c.us_letter);
    Settle();
    // Filled by position, so the order must follow the fields of Outcome: options, game, settings,
    // help, question.
    const Outcome seen{program.options, Form1->Game.state.GameInProgress, Form2->Visible(),
                       !spawned.empty(), PanelShown() && PanelText() == kQuestion};
    EXPECT_EQ(seen.options.SoundOn, c.outcome.options.SoundOn);
    EXPECT_EQ(seen.options.ShowNext, c.outcome.options.ShowNext);
    EXPECT_EQ(seen.options.Animate, c.outcome.options.Animate);
    EXPECT_EQ(seen.game, c.outcome.game);
    EXPECT_EQ(seen.settings, c.outcome.settings);
    EXPECT_EQ(seen.help, c.outcome.help);
    EXPECT_EQ(seen.question, c.outcome.question);
  }
}

TEST_F(Commands, HelpAndSettingsKeysAreRefusedWhileThePanelShows) {
  struct Case {
    int key;
    bool panel;
  };
  const Case cases[] = {{'H', false}, {'H', true}, {'T', false}, {'T', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << char(c.key) << (c.panel ? " with the panel" : ""));
    Fresh();
    if (c.panel) Form1->ShowMessagePanel(1, kPlainEnd, false);
    sound.events.clear();
    Key(c.key);
    Settle();
    const bool acts = !c.panel;
    EXPECT_EQ(!spawned.empty(), c.key == 'H' && acts);
    EXPECT_EQ(Form2->Visible(), c.key == 'T' && acts);
    EXPECT_EQ(AllPlays(), 0) << "a key presses no button: no click";
    // The key goes the same way as the button's release, but sets the flag itself and makes no
    // click. H on a bare window opens the help and ends with the flag clear; H under the panel
    // opens nothing and leaves it set.
    EXPECT_EQ(c.key == 'H' ? Form1->Pressed.bhelp : Form1->Pressed.btune, c.panel)
        << "the refused release leaves the flag the key set";
  }
}

TEST_F(Commands, HelpOpensThePageBesideTheProgramWithTheBrowserThenTheFallback) {
  for (bool browser : {true, false}) {
    SCOPED_TRACE(browser ? "browser starts" : "no browser");
    Fresh();
    // A folder with spaces and shell characters reaches the browser as it is.
    UseFolder("/tmp/Calvorin game's $HOME; `x` & co/");
    browser_starts = browser;
    Key('H');
    Settle();
    // The expected path holds the folder's characters unchanged. It is one element of the argument
    // list, so nothing may quote it, escape it or split it at the spaces.
    const std::string page = "/tmp/Calvorin game's $HOME; `x` & co/help.htm";
    std::vector<std::vector<std::string>> expected = {{"x-www-browser", page}};
    // A failed start is recorded too, so without a browser both attempts must appear, in this
    // order and with the same page.
    if (!browser) expected.push_back({"xdg-open", page});
    EXPECT_EQ(spawned, expected);
  }
}

TEST_F(Commands, AHeldKeyActsOnce) {
  struct Case {
    int key;
    std::function<void()> check;
  };
  const Case cases[] = {
      {'P',
       [this] {
         EXPECT_TRUE(Form1->Game.state.GameInProgress);
         EXPECT_FALSE(PanelShown());
       }},
      {platform::VK_RETURN,
       [this] {
         EXPECT_TRUE(Form1->Game.state.GameInProgress);
         EXPECT_FALSE(PanelShown());
       }},
      {'S', [this] { EXPECT_EQ(program.options.SoundOn, 0); }},
      {'A', [this] { EXPECT_EQ(program.options.Animate, 0); }},
      {'N', [this] { EXPECT_EQ(program.options.ShowNext, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.key);
    Fresh({1, 1, 1});
    Key(c.key);
    for (int i = 0; i < 20; ++i) {
      // Twenty repeats, 33 apart, stretch over 660, well past the 50 a release waits. A repeat of
      // P or Enter that acted would find the game running and ask the abort question, which is why
      // their checks want no panel.
      RunFor(33);
      Key(c.key, true);
    }
    Settle();
    c.check();
  }
}

TEST_F(Commands, BusyIgnoresEveryKey) {
  for (int key : {platform::VK_ESCAPE, int('X'), int('S'), int('H'), int('P'), platform::VK_RETURN,
                  platform::VK_SPACE, int('T'), int('A'), int('N')}) {
    SCOPED_TRACE(testing::Message() << "key " << key);
    Fresh({1, 1, 1});
    Form1->Game.state.Busy = true;
    Key(key);
    Settle();
    EXPECT_FALSE(Form1->Game.state.GameInProgress);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(platform::Application.Terminated());
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces for further macro arguments.
    EXPECT_EQ(program.options, (records::OptionFlags{1, 1, 1}));
    // An option key writes this file with each toggle, so its absence shows that no toggle took
    // place, not even one that was undone.
    EXPECT_FALSE(FileExists("calvorin.ini"));
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(AllPlays(), 0);
  }
}

// ---- The panel and the name field ----

TEST_F(Commands, AMoveThatFillsTheFieldShowsTheEndOverTheQuestion) {
  // The three answers compete because the end of the game was laid over an open question: Yes and
  // No are still there from the question while OK and the name field belong to the end.
  enum Answer { OK, Yes, No };
  struct Case {
    Answer answer;
    bool name_taken;
    bool panel_after;
  };
  // OK takes the name; Yes aborts a game that is over, which announces the end again; No
  // hides everything and takes no name.
  const Case cases[] = {{OK, true, false}, {Yes, false, true}, {No, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer);
    Fresh({1, 1, 1});
    GameWithOneFreeCell(kFreeCell);
    // Enough to enter an empty table, so the end of the game asks for a name.
    Form1->Game.state.Score = 120;
    Key(platform::VK_ESCAPE);
    Settle();
    // The question is already open when the last cell is clicked. The click reaches the field
    // because kFreeCell lies clear of the panel.
    ClickCell(kFreeCell.col, kFreeCell.row);
    Settle();
    ASSERT_FALSE(Form1->Game.state.GameInProgress) << "the field is full";
    EXPECT_EQ(PanelText(), kNewBest);
    for (const TImage* b : {&Form1->butonok, &Form1->yes, &Form1->nope})
      EXPECT_TRUE(b->Visible()) << b->Name;
    EXPECT_TRUE(Form1->Edit1.Visible());
    EXPECT_TRUE(Form1->Edit1.Focused());
    backend->Type(*Form1, "Ana");
    Settle();

    sound.events.clear();
    Click(c.answer == OK ? Form1->butonok : c.answer == Yes ? Form1->yes : Form1->nope);
    Settle();
    EXPECT_EQ(PanelShown(), c.panel_after);
    // "-" is the name of an unused place in the table, so finding it here means that no entry was
    // made although "Ana" had been typed.
    EXPECT_EQ(program.highscores.HighNames[0], c.name_taken ? "Ana" : "-");
    EXPECT_EQ(FileExists("caltop.txt"), c.name_taken);
    if (c.answer == Yes) {
      // The text is the same as before, but the buttons differ: the first announcement kept the
      // question's Yes and No, the one that follows a Yes leaves OK alone.
      EXPECT_EQ(PanelText(), kNewBest) << "announced again";
      EXPECT_TRUE(Form1->butonok.Visible());
      EXPECT_FALSE(Form1->yes.Visible());
      EXPECT_FALSE(Form1->nope.Visible());
      EXPECT_TRUE(Form1->Edit1.Focused());
      EXPECT_EQ(Plays("mesa.wav"), 1);
    } else {
      // The casts give the list one element type. The controls are of different classes, and a
      // braced list in a range-for cannot deduce a common base by itself.
      for (const platform::TControl* p : {static_cast<const platform::TControl*>(&Form1->butonok),
                                          static_cast<const platform::TControl*>(&Form1->yes),
                                          static_cast<const platform::TControl*>(&Form1->nope),
                                          static_cast<const platform::TControl*>(&Form1->Label1),
                                          static_cast<const platform::TControl*>(&Form1->Edit1)})
        EXPECT_FALSE(p->Visible()) << p->Name;
    }
  }
}

TEST_F(Commands, AnswersGivenDuringAMoveWaitForItsEnd) {
  // The question is open and the player clicks the last free cell, then answers while the
  // move is still playing out.
  for (const TImage TForm1::*answer : {&TForm1::yes, &TForm1::nope}) {
    SCOPED_TRACE(answer == &TForm1::yes ? "Yes" : "No");
    Fresh({1, 1, 1});
    GameWithOneFreeCell(kFreeCell);
    Form1->Game.state.Score = 120;
    Key(platform::VK_ESCAPE);
    Settle();
    sound.events.clear();
    ClickCell(kFreeCell.col, kFreeCell.row);
    // Posted together with the cell's click, before anything is handled, so the answer arrives
    // inside the move's waits. It must be refused there: a Yes that acted would abort a game about
    // to end by itself, and the end would be announced twice.
    Click((*Form1).*answer);
    Settle();
    EXPECT_EQ(Plays("mesa.wav"), 1) << "the end is announced once, when the move is over";
    EXPECT_EQ(PanelText(), kNewBest);
    EXPECT_TRUE(Form1->yes.Visible()) << "the question is still there to be answered";
    EXPECT_TRUE(Form1->Edit1.Focused());

    backend->Type(*Form1, "Ana");
    Key(platform::VK_RETURN);
    Settle();
    EXPECT_FALSE(PanelShown());
    // The whole table is compared, so a second entry for the same game would show up in the places
    // that should still hold "-" and 0.
    const records::HighScoreTable one = {{"Ana", "-", "-", "-", "-"}, {120, 0, 0, 0, 0}};
    EXPECT_EQ(program.highscores, one) << "one entry for one game";
    EXPECT_EQ(File("caltop.txt"), records::FormatHighScores(one));
  }
}

TEST_F(Commands, EnterInTheNameFieldTakesTheNameAtOnce) {
  // The last argument opens the name field along with the panel, and the text typed below goes
  // there without a click on it first.
  Form1->ShowMessagePanel(1, kNewBest, true);
  Form1->Game.state.Score = 120;
  backend->Type(*Form1, "Ace");
  Settle();
  sound.events.clear();
  const std::uint64_t t0 = Now();
  Key(platform::VK_RETURN);
  platform::Application.ProcessMessages();
  // Enter in the field is no button press, so it has neither the click nor the wait of 50 that
  // follows a button's release.
  EXPECT_EQ(Now(), t0) << "no wait";
  EXPECT_EQ(AllPlays(), 0) << "no click";
  EXPECT_FALSE(PanelShown());
  // The file is compared byte for byte: five names, then the five scores in the same order, then a
  // closing line, each ended by CR LF.
  EXPECT_EQ(File("caltop.txt"), "Ace\r\n-\r\n-\r\n-\r\n-\r\n120\r\n0\r\n0\r\n0\r\n0\r\n784\r\n");
  EXPECT_EQ(Form1->Edit1.Text(), "Ace") << "the field keeps its text";
}

TEST_F(Commands, AnEmptyNameIsStoredEmpty) {
  Form1->ShowMessagePanel(1, kNewBest, true);
  Form1->Game.state.Score = 7;
  Click(Form1->butonok);
  Settle();
  EXPECT_EQ(program.highscores.HighNames[0], "");
  // An empty name is an empty first line, not the "-" of an unused place: CR LF comes at once, and
  // the next two characters already belong to the second name.
  EXPECT_EQ(File("caltop.txt").substr(0, 4), "\r\n-\r");
}

TEST_F(Commands, NoKeyReachesTheWindowWhileTheNameFieldHasTheFocus) {
  program.options = {1, 1, 1};
  Form1->ShowMessagePanel(1, kNewBest, true);
  // Each key comes with the text it types, as the window system sends them.
  for (int key : {int('S'), int('H'), int('T'), int('A'), int('N'), int('X'), int('P')}) {
    // The key and its text are both posted, so a letter could wrongly act twice over, as a command
    // and as typing. Here it may do nothing but type.
    Key(key);
    backend->Type(*Form1, std::string(1, char(key)));
  }
  Key(platform::VK_ESCAPE);
  Key(platform::VK_SPACE);
  backend->Type(*Form1, " ");
  Settle();
  // Seven letters and the space, in the order they were sent. Esc types nothing and neither closes
  // the panel nor quits.
  EXPECT_EQ(Form1->Edit1.Text(), "SHTANXP ") << "typed into the name";
  EXPECT_EQ(program.options, (records::OptionFlags{1, 1, 1}));
  EXPECT_FALSE(FileExists("calvorin.ini"));
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(platform::Application.Terminated());
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(FileExists("caltop.txt")) << "Space is no answer in the field";
}

TEST_F(Commands, ALatin1NameRoundTripsThroughTheFieldTheFileAndTheLabels) {
  Form1->ShowMessagePanel(1, kNewBest, true);
  Form1->Game.state.Score = 300;
  // "Zoë Ñúñez" and then characters Latin-1 cannot hold, and a thirteenth character.
  backend->Type(*Form1,
                "Zo\xC3\xAB \xC3\x91\xC3\xBA\xC3\xB1"
                "ez\xE2\x82\xAC\xE6\x97\xA5"
                "ab");
  Settle();
  // The literals are split because a hex escape takes in as many hex digits as follow, and the e
  // of "ez" would be read as part of the character before it. The euro sign and the Chinese
  // character are dropped, which leaves eleven characters.
  EXPECT_EQ(Form1->Edit1.Text(),
            "Zo\xC3\xAB \xC3\x91\xC3\xBA\xC3\xB1"
            "ezab")
      << "only Latin-1 characters are taken";
  backend->Type(*Form1, "xyz");
  Settle();
  // Eleven characters were in the field, so the x is the twelfth and the y and z are refused. The
  // limit counts characters, not bytes: in UTF-8 this text takes sixteen.
  EXPECT_EQ(Form1->Edit1.Text(),
            "Zo\xC3\xAB \xC3\x91\xC3\xBA\xC3\xB1"
            "ezabx")
      << "twelve characters at most";
  Key(platform::VK_RETURN);
  Settle();

  const std::string latin1 =
      "Zo\xEB \xD1\xFA\xF1"
      "ezabx";
  // Twelve characters make twelve bytes here, and the two added to the length take in the CR LF.
  // That proves the name ends there.
  EXPECT_EQ(File("caltop.txt").substr(0, latin1.size() + 2), latin1 + "\r\n")
      << "stored as one byte a character";
  // The table in memory is emptied, so the name on the settings screen must come from the file and
  // pass through the conversion from Latin-1 back to UTF-8.
  program.highscores = {};
  Key('T');
  Settle();
  ASSERT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Label11.Caption(),
            "Zo\xC3\xAB \xC3\x91\xC3\xBA\xC3\xB1"
            "ezabx");
  EXPECT_EQ(Form2->Label16.Caption(), "300");

  // The next name panel offers the best name, shown as it was typed.
  Form1->Edit1.SetText("");
  // The field was emptied just before, because it keeps its text after Enter. What stands in it
  // now can only have been put there by the panel.
  Form1->ShowMessagePanel(1, kNewBest, true);
  EXPECT_EQ(Form1->Edit1.Text(),
            "Zo\xC3\xAB \xC3\x91\xC3\xBA\xC3\xB1"
            "ezabx");
}

TEST_F(Commands, ANameBeyondLatin1IsShownStoredAndReadBackAsItsNearestLetters) {
  struct Case {
    const char* typed;
    // Letters that Latin-1 has stay as they are and the others become plain ones, so "Jiří" keeps
    // its last í but loses the mark on the ř. One typed letter may give several: Щ becomes "Shch",
    // and the limit of twelve cuts "Iuliia Shchukina" after "Shchu".
    const char* shown;  // the field, the table's label: UTF-8 of the Latin-1 kept
  };
  const Case cases[] = {
      {"Paweł Łoś", "Pawel Los"},        // Polish
      {"Ștefan Țăru", "Stefan Taru"},    // Romanian
      {"Jiří Růžička", "Jirí Ruzicka"},  // Czech (í is Latin-1)
      {"İpek Doğanşı", "Ipek Dogansi"},  // Turkish
      {"Юлия Щукина", "Iuliia Shchu"},   // Russian, cut at twelve letters
      {"Хрущёв", "Khrushchev"},          // Russian
      {"Ödön Erdős", "Ödön Erdös"},      // Hungarian
  };
  // The rows share one window and one file, with no Fresh() between them. The score grows by 10 a
  // row, 110 for the first and 170 for the seventh, so each new name takes the first place, where
  // the checks look for it.
  std::int32_t score = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Form1->Edit1.SetText("");
    Form1->ShowMessagePanel(1, kNewBest, true);
    // Opening the panel offers the best name so far, which would otherwise stand in front of what
    // is typed.
    Form1->Edit1.SetText("");
    Form1->Game.state.Score = score += 10;
    // Typed a character at a time, as a keyboard sends them.
    const std::string typed = c.typed;
    // NextChar gives the index where the following character starts, so each call to Type gets one
    // whole character, whatever its length in bytes. The "ł" is two bytes and goes in one piece.
    for (std::size_t i = 0; i < typed.size();) {
      const std::size_t next = platform::NextChar(typed, i);
      backend->Type(*Form1, typed.substr(i, next - i));
      i = next;
    }
    Settle();
    EXPECT_EQ(Form1->Edit1.Text(), c.shown) << "the field shows what the table keeps";
    Key(platform::VK_RETURN);
    Settle();
    const std::string latin1 = platform::Utf8ToLatin1(c.shown).value_or("?");
    EXPECT_EQ(File("caltop.txt").substr(0, latin1.size() + 2), latin1 + "\r\n");
    program.highscores = {};
    Key('T');
    Settle();
    ASSERT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Label11.Caption(), c.shown) << "read back the same";
    // The settings screen has to be closed again before the next row opens its name panel and
    // types into it.
    Key(platform::VK_ESCAPE);
    Settle();
    ASSERT_FALSE(Form2->Visible());
  }
}

// A name is cut whole: when the letters of a character find no room, input stops there, and
// nothing typed after it goes in; the line above the field says why for a moment. Typed a
// character at a time, as a keyboard sends them, in each script a name comes in.
TEST_F(Commands, ANameIsCutWholeWhereTheLettersOfACharacterFindNoRoom) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* note;  // the line above the field once the room ran out
  };
  const Case cases[] = {
      {"Олександр Щука", "Oleksandr ", "No room for “Shch”"},   // Щ is four letters, two left
      {"Юлия Хрущёва", "Iuliia Khru", "No room for “shch”"},    // one left
      {"ЕЛЕНА ХРУЩЁВА", "ELENA KHRU", "No room for “SHCH”"},    // in a run of capitals
      {"Αλέξανδρος Θεός", "Alexandros ", "No room for “Th”"},   // Greek
      {"Jean-Marie Œuvre", "Jean-Marie ", "No room for “OE”"},  // Latin beyond Latin-1
      {"Anna-Karolina ab", "Anna-Karolin", "No room for “a”"},  // one letter each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Form1->ShowMessagePanel(1, kNewBest, true);
    Form1->Edit1.SetText("");
    const std::string typed = c.typed;
    for (std::size_t i = 0; i < typed.size();) {
      const std::size_t next = platform::NextChar(typed, i);
      backend->Type(*Form1, typed.substr(i, next - i));
      i = next;
    }
    RunFor(10);
    EXPECT_EQ(Form1->Edit1.Text(), c.shown);
    EXPECT_EQ(PanelText(), c.note);
    RunFor(2480);
    EXPECT_EQ(PanelText(), c.note) << "for a moment";
    RunFor(20);
    EXPECT_EQ(PanelText(), kNewBest) << "and then the panel's own words again";
    // Backspace lets typing go on.
    Key(platform::VK_BACK);
    backend->Type(*Form1, "x");
    RunFor(10);
    EXPECT_EQ(platform::CharCount(Form1->Edit1.Text()), platform::CharCount(c.shown));
    EXPECT_EQ(Form1->Edit1.Text().back(), 'x');
    Form1->HideMessagePanel();
  }
}

// A capital typed before another capital is rewritten in capitals as it comes, and a
// character no letter stands for is said, not dropped without a sign; what follows it is
// still taken.
TEST_F(Commands, TheNameFieldWritesCapitalRunsAndSaysWhatNoLetterStandsFor) {
  Form1->ShowMessagePanel(1, kNewBest, true);
  Form1->Edit1.SetText("");
  backend->Type(*Form1, "Щ");
  RunFor(10);
  EXPECT_EQ(Form1->Edit1.Text(), "Shch");
  backend->Type(*Form1, "У");
  RunFor(10);
  EXPECT_EQ(Form1->Edit1.Text(), "SHCHU");
  backend->Type(*Form1, "€");
  RunFor(10);
  EXPECT_EQ(Form1->Edit1.Text(), "SHCHU");
  EXPECT_EQ(PanelText(), "No letter stands for that character");
  backend->Type(*Form1, "К😀А");
  RunFor(10);
  EXPECT_EQ(Form1->Edit1.Text(), "SHCHUKA");
  EXPECT_EQ(PanelText(), "No letter stands for that character");
  backend->Type(*Form1, " Ёж");
  RunFor(2500);
  EXPECT_EQ(Form1->Edit1.Text(), "SHCHUKA Ezh");
  EXPECT_EQ(PanelText(), kNewBest);
  // A soft sign is left out by the scheme, not refused.
  Form1->Edit1.SetText("");
  backend->Type(*Form1, "Ольга");
  RunFor(10);
  EXPECT_EQ(Form1->Edit1.Text(), "Olga");
  EXPECT_EQ(PanelText(), kNewBest);
}

TEST_F(Commands, AmeIsTheSettingsUnscrambling) {
  // The last byte lies outside ASCII, so the round trip covers more than the characters usual in
  // an address.
  const std::string plain = "https://example.org/more games?x=1&y=\xE9";
  EXPECT_EQ(Form1->ame(screen::Scramble(plain)), plain);
  EXPECT_EQ(Form1->ame(""), "");
  // Unscrambling gives the tail of the address alone; the address of the help page goes in front
  // of it.
  EXPECT_EQ(screen::FileAddress(program.HelpPage) + Form1->ame(screen::kScrambledMoreGames),
            screen::MoreGamesAddress(program.HelpPage));
}

// ---- Nothing lost: input inside a wait, the ways a session ends ----

TEST_F(Commands, ACommandWhoseSituationChangedInsideItsWaitDoesNotAct) {
  struct Case {
    const char* what;
    // The Esc row needs sound on. Without it the farewell has no wait, and the P behind it would
    // have nothing to land in.
    bool sound;
    bool last_cell_left;          // a game with one free cell, else no game
    std::function<void()> input;  // posted at once, so the later part lands inside the wait
    bool game_after, name_panel_after;
  };
  const Case cases[] = {
      {"Exit released, then the last cell clicked", false, true,
       [this] {
         Click(Form1->bexit);
         ClickCell(kFreeCell.col, kFreeCell.row);
       },
       false, true},
      {"Esc with sound on, then P inside the farewell", true, false,
       [this] {
         Key(platform::VK_ESCAPE);
         Key('P');
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh({std::uint8_t(c.sound), 1, 1});
    if (c.last_cell_left) {
      GameWithOneFreeCell(kFreeCell);
      Form1->Game.state.Score = 120;
    }
    // A command checks its situation again after its wait. In the first row Exit is released in a
    // running game, the click on the last cell ends that game within the 50, and Exit then finds
    // the name panel and gives up. In the second, P starts a game during the 660 of the farewell,
    // which calls the end off.
    c.input();
    Settle();
    EXPECT_FALSE(platform::Application.Terminated()) << "nothing quits";
    EXPECT_EQ(Form1->Game.state.GameInProgress, c.game_after);
    EXPECT_EQ(Form1->Edit1.Visible(), c.name_panel_after);
    if (c.name_panel_after) {
      EXPECT_EQ(PanelText(), kNewBest);
    }
  }
}

TEST_F(Commands, PTwiceInsideTheWaitStartsOneGameAndAsksNothing) {
  for (int key : {int('P'), platform::VK_RETURN}) {
    Fresh({1, 1, 1});
    Key('P');
    // Arrives while the first P is still in its wait, before the game has started. It may not
    // start a second game, nor act later and ask whether to abort the first.
    Key(key);
    Settle();
    EXPECT_TRUE(Form1->Game.state.GameInProgress);
    EXPECT_FALSE(PanelShown()) << "no abort question";
    // This sound goes with the panel, so its absence also rules out a panel that opened and closed
    // again before the check.
    EXPECT_EQ(Plays("mesa.wav"), 0);
  }
}

// Every end of the session (the window's close, an end signal, the display lost) at three
// moments of the last game: during its last move, at the name panel the player has not typed
// into, and with a name typed. Only a typed name is filed; otherwise the score waits in the
// game's file, the table is left as it was (the offered best player's name is never used),
// and the panel comes back at the next start for the player to answer.
TEST_F(Commands, ASessionEndingFilesTheScoreOnlyUnderANameThePlayerTyped) {
  struct End {
    const char* what;
    bool by_loop;  // through the event loop, else the last words alone (a display lost)
    std::function<void(platform::HeadlessBackend&)> ask;
  };
  const End ends[] = {
      {"the window manager's close", true, [](auto& b) { b.CloseWindow(*Form1); }},
      {"SIGTERM, SIGINT, SIGHUP or a pair of them", true, [](auto& b) { b.Quit(); }},
      {"the display lost", false, [](auto&) {}},
  };
  enum class Moment { LastMove, UntouchedPanel, TypedPanel };
  const std::pair<Moment, const char*> moments[] = {{Moment::LastMove, "during the last move"},
                                                    {Moment::UntouchedPanel, "untouched panel"},
                                                    {Moment::TypedPanel, "a name typed"}};
  const records::HighScoreTable old = {{"Old1", "Old2", "Old3", "-", "-"}, {50, 20, 5, 0, 0}};
  for (const End& e : ends)
    for (const auto& [moment, moment_name] : moments) {
      // The display's last words run outside any move: it has no moment inside one.
      if (!e.by_loop && moment == Moment::LastMove) continue;
      SCOPED_TRACE(testing::Message() << e.what << ", " << moment_name);
      Fresh({0, 1, 1});
      WriteFile("caltop.txt", records::FormatHighScores(old));
      LoadHighScores();
      GameWithOneFreeCell(kFreeCell);
      Form1->Game.state.Score = 120;
      ClickCell(kFreeCell.col, kFreeCell.row);
      if (moment != Moment::LastMove) {
        Settle();
        ASSERT_TRUE(Form1->Edit1.Visible());
        ASSERT_EQ(Form1->Edit1.Text(), "Old1") << "the best player's name is offered";
      }
      if (moment == Moment::TypedPanel) {
        Key(platform::VK_BACK);  // one letter off the offered name, then two on
        backend->Type(*Form1, "ax");
        Settle();
      }
      e.ask(*backend);
      if (e.by_loop) platform::Application.Run();
      Form1->SaveWaitingScore();
      if (moment == Moment::TypedPanel) {
        const records::HighScoreTable filed = {{"Oldax", "Old1", "Old2", "Old3", "-"},
                                               {120, 50, 20, 5, 0}};
        EXPECT_EQ(File("caltop.txt"), records::FormatHighScores(filed));
        Form1->SaveWaitingScore();
        EXPECT_EQ(File("caltop.txt"), records::FormatHighScores(filed)) << "entered once";
        continue;
      }
      EXPECT_EQ(File("caltop.txt"), records::FormatHighScores(old)) << "the table as it was";
      const auto kept = records::ParseSavedGame(Bytes(File("calvorin.game")));
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->ending, records::Ending::Named);
      EXPECT_EQ(kept->Score, 120);
      // The next start asks again, as after kill -9; the name then typed is the one filed.
      Fresh({0, 1, 1}, true);
      ASSERT_TRUE(Form1->Edit1.Visible()) << "the name panel again";
      EXPECT_EQ(Form1->Game.state.Score, 120);
      Form1->Edit1.SetText("");
      backend->Type(*Form1, "Ana");
      Key(platform::VK_RETURN);
      Settle();
      const records::HighScoreTable filed = {{"Ana", "Old1", "Old2", "Old3", "-"},
                                             {120, 50, 20, 5, 0}};
      EXPECT_EQ(File("caltop.txt"), records::FormatHighScores(filed));
    }
}

// The last words run on another thread (the deadline after an end signal) while the main
// thread goes on typing into the name field: they read only the copy the main thread hands
// over under the lock and touch no control, so the ThreadSanitizer build finds no race. The
// score is filed once, under the name as typed up to then.
TEST_F(Commands, TheLastWordsOnAnotherThreadRaceNothingWhileTheNameIsTyped) {
  const std::string name = "Abcdefghijkl";
  for (std::size_t at : {std::size_t(0), std::size_t(5), name.size()}) {
    SCOPED_TRACE(testing::Message() << "the last words after " << at << " letters");
    Fresh({0, 1, 1});
    GameWithOneFreeCell(kFreeCell);
    Form1->Game.state.Score = 120;
    ClickCell(kFreeCell.col, kFreeCell.row);
    Settle();
    ASSERT_TRUE(Form1->Edit1.Visible());
    Form1->Edit1.SetText("");
    platform::SetLastWords([] { Form1->SaveWaitingScore(); });
    std::atomic<bool> go{false};
    std::thread watcher([&] {
      while (!go) std::this_thread::yield();
      platform::SayLastWords();
    });
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (i == at) go = true;
      backend->Type(*Form1, name.substr(i, 1));
      platform::Application.ProcessMessages();
    }
    go = true;
    watcher.join();
    platform::SetLastWords(nullptr);
    Key(platform::VK_RETURN);  // the main thread's own entry finds it filed
    Settle();
    Form1->SaveWaitingScore();  // and main's last step
    const records::HighScoreTable table = records::LoadHighScores(dir.Dir());
    EXPECT_EQ(table.HighScores[0], 120);
    EXPECT_EQ(table.HighScores[1], 0) << "filed once";
    EXPECT_EQ(name.rfind(table.HighNames[0], 0), 0u) << table.HighNames[0];
    EXPECT_GE(table.HighNames[0].size(), std::min(at, name.size()) > 0 ? 1u : 0u);
  }
}

// A score whose save failed waits in memory; whatever way the session then ends, it is saved
// with the score waiting in the name panel, or alone when none waits.
TEST_F(Commands, EveryWayOutSavesTheUnsavedScoresWithTheWaitingOne) {
  // The loop's end and the bare call lead to the same last step. With the loop left out, that step
  // has to save everything by itself.
  const auto way_out = [this](bool by_loop) {
    if (by_loop) {
      backend->Quit();  // what an end signal or the window's close puts in the queue
      platform::Application.Run();
    }
    Form1->SaveWaitingScore();  // main's last step, or the last words of a lost display
  };
  // A game over with NAME typed in the name panel, scoring SCORE.
  const auto name_waiting = [this](const char* name, std::int32_t score) {
    GameWithOneFreeCell(kFreeCell);
    Form1->Game.state.Score = score;
    ClickCell(kFreeCell.col, kFreeCell.row);
    Settle();
    ASSERT_TRUE(Form1->Edit1.Visible());
    // Without this, the second game's name would be typed behind "Ana" and the table would hold
    // one joined name.
    Form1->Edit1.SetText("");  // it offers the name entered last
    backend->Type(*Form1, name);
    Settle();
  };
  for (bool by_loop : {true, false})
    for (bool second_waits : {true, false}) {
      SCOPED_TRACE(testing::Message() << (by_loop ? "through the event loop" : "last words")
                                      << (second_waits ? ", a name waiting" : ", none waiting"));
      Fresh({0, 1, 1});
      // The first save fails: a file stands where the records' folder should be.
      std::filesystem::remove_all(dir.Path("gone"));
      // Rounds after the first find the folder that the round before left, so it is removed before
      // the file is put in its place. No path can lead through a plain file, so saving
      // gone/caltop.txt fails.
      records_test::WriteAll(dir.Path("gone"), "");
      UseFolder(dir.Dir() + "gone/");
      name_waiting("Ana", 120);
      testing::internal::CaptureStderr();
      Key(platform::VK_RETURN);
      Settle();
      testing::internal::GetCapturedStderr();
      // The failed entry must be waiting here, or the rest of the round would have nothing to
      // rescue.
      ASSERT_EQ(program.UnsavedScores.size(), 1u);
      std::filesystem::remove(dir.Path("gone"));
      // With a real folder back, the next save can succeed. The file had to go first, as a folder
      // cannot be made where a file of that name stands.
      std::filesystem::create_directory(dir.Path("gone"));
      if (second_waits) name_waiting("Bo", 80);
      way_out(by_loop);
      // The rescued entry and the waiting one are merged by score, 120 before 80, although they
      // come from two games and from two different places.
      const records::HighScoreTable both = {{"Ana", "Bo", "-", "-", "-"}, {120, 80, 0, 0, 0}};
      const records::HighScoreTable one = {{"Ana", "-", "-", "-", "-"}, {120, 0, 0, 0, 0}};
      EXPECT_EQ(records_test::ReadAll(dir.Path("gone/caltop.txt")),
                records::FormatHighScores(second_waits ? both : one));
      EXPECT_TRUE(program.UnsavedScores.empty());
    }
}

TEST_F(Commands, AFailedSaveSaysSoAndKeepsTheEntryThroughAReread) {
  Fresh({0, 1, 1});
  GameWithOneFreeCell(kFreeCell);
  Form1->Game.state.Score = 120;
  ClickCell(kFreeCell.col, kFreeCell.row);
  Settle();
  // A file where the records' folder should be: every save fails, and no folder can be made.
  records_test::WriteAll(dir.Path("gone"), "");
  UseFolder(dir.Dir() + "gone/");
  backend->Type(*Form1, "Ana");
  testing::internal::CaptureStderr();
  Key(platform::VK_RETURN);
  Settle();
  FlushPrefs();
  const std::string said = testing::internal::GetCapturedStderr();
  // The name entered is kept in calvorin.prefs beside it, which fails the same way.
  EXPECT_EQ(said, "calvorin: could not save " + dir.Dir() +
                      "gone/caltop.txt: " + "Not a directory\n" + "calvorin: could not save " +
                      dir.Dir() + "gone/calvorin.prefs: " + "Not a directory\n");
  EXPECT_EQ(program.highscores.HighNames[0], "Ana");

  // The settings screen reads the file again as it opens, and tries the save again.
  for (bool folder_back : {false, true}) {
    SCOPED_TRACE(folder_back ? "the folder is back" : "the folder is still gone");
    if (folder_back) {
      std::filesystem::remove(dir.Path("gone"));
      std::filesystem::create_directory(dir.Path("gone"));
    }
    testing::internal::CaptureStderr();  // the saves of this round fail while it is gone
    Key('T');
    Settle();
    EXPECT_EQ(Form2->Label11.Caption(), "Ana");
    EXPECT_EQ(Form2->Label16.Caption(), "120");
    Key(platform::VK_ESCAPE);
    Settle();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(Form2->Visible());
  }
  EXPECT_EQ(records_test::ReadAll(dir.Path("gone/caltop.txt")),
            records::FormatHighScores({{"Ana", "-", "-", "-", "-"}, {120, 0, 0, 0, 0}}));
  EXPECT_TRUE(program.UnsavedScores.empty());
}

}  // namespace
