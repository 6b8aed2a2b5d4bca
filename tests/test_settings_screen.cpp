// SPDX-License-Identifier: GPL-3.0-or-later
// The settings screen on the headless backend: its window and controls, the toggles, the
// Close button, the high-score table, the more-games link and its hover.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "commands_app.h"
#include "expected_pictures.h"
#include "platform/keys.h"
#include "platform/utf8.h"
#include "screen/links.h"

using platform::MouseButton;
using platform::Rgb;
using platform::TAlignment;
using platform::TImage;
using platform::TLabel;

namespace {

using SettingsScreen = CommandsApp;

// One entry holds a Latin-1 byte above 0x7F, so the tests that use this table also cross the
// conversion to UTF-8. The last row, "-" with 0, is how an unused place looks.
const records::HighScoreTable kTable = {{"Ana", "Zo\xEB", "Bo", "Cy", "-"}, {500, 400, 300, 7, 0}};

// Shows the form directly, without the T key. The labels are already filled when this returns, but
// clicks made afterwards still need Settle or RunFor to take effect.
void Open() {
  Form2->Show();
}

TEST_F(SettingsScreen, IsAHiddenWindowOverThePlayAreaThatDoesNotStopTheMainOne) {
  EXPECT_EQ(Form2->Caption, "Settings");
  EXPECT_EQ(Form2->Color, Rgb(0x7D0000));
  EXPECT_FALSE(Form2->StayOnTop) << "above the game only, not above every program";
  EXPECT_EQ(Form2->PopupParent, Form1) << "a dialog of the main window";
  EXPECT_TRUE(Form2->BorderNone);
  EXPECT_FALSE(Form2->Visible()) << "created hidden";
  EXPECT_FALSE(backend->WindowShown(*Form2));

  // T reaches the main window, which opens the settings. The praise is shown straight after it, so
  // that its timer is running while the settings window lies on top.
  Key('T');
  Form1->ShowPraise("+ 15", "Not bad!");
  RunFor(100);
  ASSERT_TRUE(Form2->Visible());
  // The window covers the play area exactly: it starts at the program's origin on the screen, not
  // at the screen's corner, and has the stage's 800 by 600.
  EXPECT_EQ(backend->ShownAt(*Form2), (platform::Rect{program.OriginX, program.OriginY, 800, 600}));
  EXPECT_EQ(backend->Focused(), Form2) << "it takes the keyboard as it appears";
  // With the 100 ms above, 700 ms have passed since the praise appeared. It can only have gone if
  // the main window's timer fired under the open settings.
  RunFor(600);
  EXPECT_FALSE(Form1->cebun.Visible()) << "the main window's timers go on beneath it";
}

// Checks the layout in two passes: positions first, then captions, fonts and alignment. No table
// file is set up here, so the score rows carry their empty look, "-" and "0".
TEST_F(SettingsScreen, ControlsSitInPlaceWithTheirLooks) {
  struct Case {
    const platform::TControl& control;
    int left, top, width, height;
  };
  // For the table, the first and last rows stand for each column: the tops 144 and 304 leave four
  // steps of 40 between five rows. The Close button is centred, since 356 plus half of 88 is 400,
  // the middle of the stage.
  const Case places[] = {
      {Form2->Image1, 0, 0, 800, 600},     {Form2->Image2, 356, 482, 88, 44},
      {Form2->Image4, 82, 165, 15, 16},    {Form2->Image5, 82, 225, 15, 16},
      {Form2->Image6, 82, 285, 15, 16},    {Form2->Label2, 464, 144, 13, 16},
      {Form2->Label8, 464, 304, 13, 16},   {Form2->Label11, 520, 144, 113, 16},
      {Form2->Label15, 520, 304, 113, 16}, {Form2->Label16, 640, 144, 105, 16},
      {Form2->Label20, 640, 304, 105, 16},
  };
  for (const Case& c : places) {
    EXPECT_EQ(c.control.Left(), c.left) << c.control.Name;
    EXPECT_EQ(c.control.Top(), c.top) << c.control.Name;
    EXPECT_EQ(c.control.Width(), c.width) << c.control.Name;
    EXPECT_EQ(c.control.Height(), c.height) << c.control.Name;
  }
  // The link takes at least its laid-out width, and room for all of its text.
  const platform::TLabel& link = Form2->Label9;
  EXPECT_EQ(link.Left(), 648);
  EXPECT_EQ(link.Top(), 408);
  EXPECT_EQ(link.Height(), 16);
  EXPECT_GE(link.Width(), 89);
  EXPECT_GE(link.Width(), platform::TextWidth("More Games", link.Font()));
  EXPECT_FALSE(Form2->Image3.Visible()) << "the mark's holder is never shown";
  EXPECT_TRUE(Form2->Image2.Transparent());

  struct Look {
    const TLabel& label;
    const char* caption;
    platform::TFont font;
    TAlignment alignment;
  };
  // The numbers of the places are black, the names and scores red. The link has the black font
  // except for the third value, which is true there.
  const platform::TFont black{13, true, false, Rgb(0x000000)};
  const platform::TFont red{13, true, false, Rgb(0xD20000)};
  const Look looks[] = {
      {Form2->Label2, "1.", black, TAlignment::Left},
      {Form2->Label3, "2.", black, TAlignment::Left},
      {Form2->Label4, "3.", black, TAlignment::Left},
      {Form2->Label7, "4.", black, TAlignment::Left},
      {Form2->Label8, "5.", black, TAlignment::Left},
      {Form2->Label11, "-", red, TAlignment::Left},
      {Form2->Label15, "-", red, TAlignment::Left},
      {Form2->Label16, "0", red, TAlignment::Right},
      {Form2->Label20, "0", red, TAlignment::Right},
      {Form2->Label9, "More Games", {13, true, true, Rgb(0x000000)}, TAlignment::Left},
  };
  for (const Look& l : looks) {
    EXPECT_EQ(l.label.Caption(), l.caption) << l.label.Name;
    EXPECT_EQ(l.label.Font(), l.font) << l.label.Name;
    EXPECT_EQ(l.label.Alignment, l.alignment) << l.label.Name;
    EXPECT_TRUE(l.label.Transparent) << l.label.Name;
  }
  EXPECT_EQ(Form2->Label9.Cursor, platform::CursorShape::HandPoint);
}

TEST_F(SettingsScreen, CreationAndEveryShowingReadTheTableFromItsFile) {
  // The file has to be there before Fresh makes the windows, because the first check below is
  // about what creation itself read, with no showing in between.
  WriteFile("caltop.txt", records::FormatHighScores(kTable));
  Fresh({1, 1, 1}, true);
  // These pointers are taken after Fresh, which makes the windows anew; taken earlier they would
  // point into the old form.
  TLabel* const names[] = {&Form2->Label11, &Form2->Label12, &Form2->Label13, &Form2->Label14,
                           &Form2->Label15};
  TLabel* const scores[] = {&Form2->Label16, &Form2->Label17, &Form2->Label18, &Form2->Label19,
                            &Form2->Label20};
  // Compares all five rows with a table. Names are kept in Latin-1 and shown in UTF-8, so the
  // expected name goes through the same conversion; scores are shown as plain decimal numbers.
  auto expect_labels = [&](const records::HighScoreTable& t, const char* when) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(names[i]->Caption(), platform::Latin1ToUtf8(t.HighNames[i])) << when << " " << i;
      EXPECT_EQ(scores[i]->Caption(), std::to_string(t.HighScores[i])) << when << " " << i;
    }
  };
  expect_labels(kTable, "at creation");
  // The lambda relies on Latin1ToUtf8 for its expectation, so this line spells the bytes out. 0xEB
  // has the top bits 11 and the low six bits 0x2B, which gives 0xC0 + 3 = 0xC3 and 0x80 + 0x2B =
  // 0xAB.
  EXPECT_EQ(Form2->Label12.Caption(), "Zo\xC3\xAB");

  // An entry held only in memory (its save failed) is gone when the screen opens.
  program.highscores.HighNames[0] = "Lost";
  program.highscores.HighScores[0] = 999;
  Open();
  expect_labels(kTable, "first showing");
  // The table in memory is replaced too, not just the labels: 999 under "Lost" is gone and Ana's
  // 500 is back.
  EXPECT_EQ(program.highscores, kTable);
  // The window must be closed before the next Open, since it is a new showing that reads the file.
  Click(Form2->Image2);
  Settle();

  const records::HighScoreTable changed = {{"New", "-", "-", "-", "-"}, {42, 0, 0, 0, 0}};
  WriteFile("caltop.txt", records::FormatHighScores(changed));
  Open();
  expect_labels(changed, "second showing");
  Click(Form2->Image2);
  Settle();

  // A damaged file shows the empty table.
  WriteFile("caltop.txt", "New\r\n-\r\n-\r\n-\r\n-\r\n43\r\n0\r\n0\r\n0\r\n0\r\n");
  Open();
  // The labels still held "New" and 42 from the showing before, so this also proves that a failed
  // read clears them instead of leaving the old rows.
  expect_labels(records::HighScoreTable{}, "damaged file");
}

TEST_F(SettingsScreen, TogglesShowTheFlagsAndInvertThemOnAPrimaryClick) {
  // Pointers to members, not to objects: Fresh replaces the form for each round, and these stay
  // valid for whichever form and options exist at the time.
  struct Case {
    TImage TForm2::*toggle;
    std::uint8_t records::OptionFlags::*flag;
  };
  const Case cases[] = {{&TForm2::Image4, &records::OptionFlags::SoundOn},
                        {&TForm2::Image5, &records::OptionFlags::ShowNext},
                        {&TForm2::Image6, &records::OptionFlags::Animate}};
  for (const Case& c : cases) {
    // Both starting values are tried, so switching on and switching off are each seen once per
    // toggle.
    for (std::uint8_t start : {0, 1}) {
      Fresh({0, 0, 0});
      TImage& toggle = (*Form2).*c.toggle;
      SCOPED_TRACE(testing::Message() << toggle.Name << " starting " << int(start));
      const platform::Bitmap& mark = Form2->Image3.Picture();
      ASSERT_FALSE(mark.Empty());
      // The flag is changed behind the form's back after Fresh made it with all flags 0. With
      // start = 1 the mark can therefore only appear if showing the window looks at the options
      // again.
      program.options.*c.flag = start;
      Open();
      EXPECT_EQ(toggle.HasPicture(), start == 1) << "the mark shows the flag";
      if (start) {
        // The toggle shows the picture held by the hidden Image3; no difference means the two are
        // equal pixel for pixel.
        EXPECT_EQ(expected::FirstDifference(toggle.Picture(), mark), std::nullopt);
      }
      Click(toggle, MouseButton::Right);
      Click(toggle, MouseButton::Middle);
      Settle();
      EXPECT_EQ(program.options.*c.flag, start) << "only the primary button switches";
      Click(toggle);
      Settle();
      EXPECT_EQ(program.options.*c.flag, 1 - start);
      EXPECT_EQ(toggle.HasPicture(), start == 0);
      // The window is still open here, so the file comes from the click itself and does not depend
      // on Close.
      EXPECT_EQ(File("calvorin.ini"), OptionBytes(program.options)) << "written at once";
    }
  }
}

// A click on an option's caption does what a click on its spot does; beside the captions a
// click does nothing.
TEST_F(SettingsScreen, AClickOnACaptionSwitchesItsOption) {
  using Flag = std::uint8_t records::OptionFlags::*;
  struct Case {
    const char* where;
    int x, y;   // in the settings window
    Flag flag;  // none: nothing switches
  };
  // The points lie outside the toggles themselves. Image4 covers x from 82 to 96 and y from 165 to
  // 180, so 160, 173 is level with it but to its right. At y = 203 the point is below Image4 and
  // above Image5, which starts at 225.
  const Case cases[] = {
      {"Sound FX, its middle", 160, 173, &records::OptionFlags::SoundOn},
      {"Sound FX, its first letter", 123, 168, &records::OptionFlags::SoundOn},
      {"Show Next 3, its end", 225, 236, &records::OptionFlags::ShowNext},
      {"Animated, by the socket", 106, 293, &records::OptionFlags::Animate},
      {"Animated, its middle", 160, 290, &records::OptionFlags::Animate},
      {"between two captions", 160, 203, nullptr},
      {"far right of a caption", 300, 173, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // All flags start at 1, so a click that switches something shows as a single 0, and a click in
    // the wrong row shows as a 0 in the wrong place.
    Fresh({1, 1, 1});
    Open();
    Settle();
    backend->MouseDown(*Form2, c.x, c.y, MouseButton::Right);
    backend->MouseUp(*Form2, c.x, c.y, MouseButton::Right);
    Settle();
    EXPECT_EQ(program.options, (records::OptionFlags{1, 1, 1})) << "only the primary button";
    backend->MouseDown(*Form2, c.x, c.y);
    backend->MouseUp(*Form2, c.x, c.y);
    Settle();
    records::OptionFlags expected{1, 1, 1};
    // A null member pointer marks the points where nothing switches; it must not be applied, and
    // the expected flags then stay 1, 1, 1.
    if (c.flag) expected.*c.flag = 0;
    EXPECT_EQ(program.options, expected);
    EXPECT_EQ(File("calvorin.ini"), c.flag ? OptionBytes(expected) : std::string())
        << "written at once, and only when switched";
    // All three toggles are looked at, not just the clicked one, so a neighbour redrawn wrongly is
    // found as well.
    for (auto [toggle, flag] :
         {std::pair{&Form2->Image4, expected.SoundOn}, std::pair{&Form2->Image5, expected.ShowNext},
          std::pair{&Form2->Image6, expected.Animate}})
      EXPECT_EQ(toggle->HasPicture(), flag == 1) << toggle->Name << " shows its flag";
  }
}

TEST_F(SettingsScreen, TwoClicksOnAToggleLeaveTheFileAsItWasAfterClose) {
  // Member pointers again: the name is read from the form that exists before Fresh, the clicks go
  // to the one made by it.
  for (TImage TForm2::*toggle : {&TForm2::Image4, &TForm2::Image5, &TForm2::Image6}) {
    SCOPED_TRACE(((*Form2).*toggle).Name);
    Fresh({0, 1, 0});
    WriteFile("calvorin.ini", OptionBytes({0, 1, 0}));
    const auto before = std::filesystem::last_write_time(dir.Path("calvorin.ini"));
    // The file is made an hour old, so that a write shows in its time even where the file system
    // keeps times coarsely. The bytes alone could not show it, since two switches bring back the
    // same content.
    std::filesystem::last_write_time(dir.Path("calvorin.ini"), before - std::chrono::hours(1));
    Open();
    Click((*Form2).*toggle);
    Click((*Form2).*toggle);
    Click(Form2->Image2);
    Settle();
    EXPECT_FALSE(Form2->Visible());
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would end there and be empty.
    EXPECT_EQ(File("calvorin.ini"), std::string("\x00\x01\x00", 3));
    EXPECT_GT(std::filesystem::last_write_time(dir.Path("calvorin.ini")),
              before - std::chrono::hours(1))
        << "Close wrote the file again";
  }
}

TEST_F(SettingsScreen, ASoundToggleSilencesTheVeryNextClip) {
  Fresh({1, 1, 1});
  Open();
  Click(Form2->Image4);
  Settle();
  ASSERT_EQ(program.options.SoundOn, 0);
  Press(Form2->Image2);  // Close clicks only with sound on at the press
  RunFor(10);
  // No clip at all, so the toggle's own click made no sound either.
  EXPECT_EQ(AllPlays(), 0);
  // The button is let go far from where it was pressed; that still closes the window, which lets
  // the second half start with a new showing.
  ReleaseAt(*Form2, 1, 1);
  Settle();
  EXPECT_EQ(File("calvorin.ini"), OptionBytes({0, 1, 1}));

  Open();
  Click(Form2->Image4);
  Press(Form2->Image2);
  RunFor(10);
  // Nothing played in the first half, so the one clip counted here belongs to this press.
  EXPECT_EQ(Plays("click.wav"), 1) << "switched back on, the next clip sounds";
}

// Runs the whole life of a press on Close for two buttons, each released on the button and away
// from it. Unlike the toggles, Close does not ask which button it was.
TEST_F(SettingsScreen, CloseSinksClicksAndClosesAfterItsWaitEvenReleasedAway) {
  struct Case {
    MouseButton button;
    bool away;
  };
  const Case cases[] = {{MouseButton::Left, false},
                        {MouseButton::Left, true},
                        {MouseButton::Right, false},
                        {MouseButton::Right, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << int(c.button) << (c.away ? ", away" : ""));
    Fresh({1, 0, 1});
    Open();
    Press(Form2->Image2, c.button);
    RunFor(10);
    EXPECT_TRUE(Form2->ClosePressed);
    // Pressed, the button sits two pixels right and two down from its place at 356, 482.
    EXPECT_EQ(Form2->Image2.Left(), 358);
    EXPECT_EQ(Form2->Image2.Top(), 484);
    EXPECT_EQ(Plays("click.wav"), 1);
    // The time is taken before the release, since the wait under test starts there.
    const std::uint64_t released = Now();
    if (c.away)
      ReleaseAt(*Form2, 790, 10, c.button);
    else
      Release(Form2->Image2, c.button);
    platform::Application.ProcessMessages();
    // One call to ProcessMessages handles the release, waits 50 ms on the backend's clock and
    // closes the window, so everything below can be checked without running any longer.
    EXPECT_EQ(Now() - released, 50u);
    EXPECT_FALSE(Form2->Visible());
    // The pressed state and the shift are undone by the close, so that the next showing starts
    // with a raised button.
    EXPECT_FALSE(Form2->ClosePressed);
    EXPECT_EQ(Form2->Image2.Left(), 356);
    EXPECT_EQ(Form2->Image2.Top(), 482);
    EXPECT_EQ(File("calvorin.ini"), OptionBytes({1, 0, 1}));
    EXPECT_EQ(backend->Focused(), Form1) << "the keys go back to the main window";
  }
}

TEST_F(SettingsScreen, ACloseDoneInsideCloseWaitIsNotDoneAgainAfterIt) {
  Fresh({1, 0, 1});
  Open();
  // Each save of the options fails and says so: the lines count Close's saves.
  records_test::WriteAll(dir.Path("gone"), "");
  // "gone" was just written as a plain file, so using it as a folder fails whatever rights the
  // user running the test has.
  program.OptionsDir = dir.Dir() + "gone/";
  // The second click lands inside the first one's wait and closes the window itself; the
  // first, looking again after its wait, finds it closed.
  Click(Form2->Image2);
  Click(Form2->Image2);
  // The two clicks are only queued so far. Capturing starts before Settle handles them, so the
  // messages of both would be caught.
  testing::internal::CaptureStderr();
  Settle();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Form2->Visible());
  // One line means one save. Had the first click closed the window again after its wait, there
  // would be two.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(backend->Focused(), Form1);
}

// Puts the main window in the states in which a game is over and input is held back, and expects
// Close to work and save regardless.
TEST_F(SettingsScreen, CloseIgnoresBusyAndThePanel) {
  Open();
  Form1->ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  Form1->Game.state.Busy = true;
  Click(Form2->Image2);
  Settle();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(FileExists("calvorin.ini"));
}

TEST_F(SettingsScreen, TheWindowManagersCloseActsLikeClose) {
  Fresh({0, 1, 1});
  Open();
  Click(Form2->Image6);
  Settle();
  backend->CloseWindow(*Form2);
  Settle();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(platform::Application.Terminated()) << "only the main window ends the program";
  // The click on Image6 turned the third flag from 1 to 0, and closing through the window manager
  // leaves that choice in the file.
  EXPECT_EQ(File("calvorin.ini"), OptionBytes({0, 1, 0}));
  EXPECT_EQ(backend->Focused(), Form1);
}

// Goes both ways by keyboard: T has to open the settings from the main window, and after Close P
// has to start a game there, which takes the focus and the key handling together.
TEST_F(SettingsScreen, KeysReachTheMainWindowAgainAfterClose) {
  Key('T');
  Settle();
  ASSERT_TRUE(Form2->Visible());
  Click(Form2->Image2);
  Settle();
  ASSERT_EQ(backend->Focused(), Form1);
  Key('P');
  Settle();
  EXPECT_TRUE(Form1->Game.state.GameInProgress);
}

TEST_F(SettingsScreen, TheLinkTurnsRedUnderThePointerAndBlackWhenItLeaves) {
  const platform::Color red = Rgb(0xFF0000), black = Rgb(0x000000);
  Open();
  TLabel& link = Form2->Label9;
  struct Step {
    const char* what;
    std::function<void()> act;
    platform::Color colour;
  };
  // The order matters, as each step starts from the state the one before left. The last one hides
  // the window with the pointer still on the link, so no movement away from it turns it black;
  // hiding has to do that.
  const Step steps[] = {
      {"over the link", [&] { backend->MouseMove(*Form2, MidX(link), MidY(link)); }, red},
      {"along the link", [&] { backend->MouseMove(*Form2, link.Left() + 2, MidY(link)); }, red},
      {"away from it", [&] { backend->MouseMove(*Form2, 100, 100); }, black},
      {"back", [&] { backend->MouseMove(*Form2, MidX(link), MidY(link)); }, red},
      {"out of the window", [&] { backend->MouseLeave(*Form2); }, black},
      {"back again", [&] { backend->MouseMove(*Form2, MidX(link), MidY(link)); }, red},
      {"the screen hides", [&] { Form2->Hide(); }, black},
  };
  for (const Step& s : steps) {
    s.act();
    RunFor(10);
    EXPECT_EQ(link.Font().color, s.colour) << s.what;
  }
  // The pointer was over the link when the window went, so the hand shape has to be put back as
  // well as the colour.
  EXPECT_EQ(backend->Cursor(), platform::CursorShape::Default);
}

TEST_F(SettingsScreen, TheLinkOpensTheMoreGamesPageEachClickAndTheScreenStays) {
  for (bool browser : {true, false}) {
    SCOPED_TRACE(browser ? "browser starts" : "no browser");
    Fresh();
    // The help page beside the program, at its more-games part.
    const std::string address = screen::MoreGamesAddress(program.HelpPage);
    // rfind with position 0 can match only at the start, so this asks whether the address begins
    // with the help page's file address and a "#".
    ASSERT_EQ(address.rfind(screen::FileAddress(program.HelpPage) + "#", 0), 0u) << address;
    browser_starts = browser;
    Open();
    Form1->Game.state.Busy = true;  // nothing is tested first
    Click(Form2->Label9);
    Click(Form2->Label9);
    Settle();
    std::vector<std::vector<std::string>> once = {{"x-www-browser", address}};
    // When the first command does not start, a second one is tried with the same address. One
    // click then makes two entries, and the two clicks four.
    if (!browser) once.push_back({"xdg-open", address});
    std::vector<std::vector<std::string>> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // The whole list is compared, in order, so an extra attempt, a missing one or a swapped pair
    // fails.
    EXPECT_EQ(spawned, twice);
    EXPECT_TRUE(Form2->Visible());
  }
}

TEST_F(SettingsScreen, WhileItShowsTheMainWindowsKeysDoNothingAndEscClosesIt) {
  // Without a window manager the keyboard may stay with the main window; with one it goes to
  // the settings screen. Either way P starts nothing, and Esc is Close.
  for (bool at_settings : {false, true}) {
    SCOPED_TRACE(at_settings ? "keys at the settings screen" : "keys at the main window");
    Fresh({0, 1, 1});
    Open();
    Click(Form2->Image6);
    Settle();
    // Each run makes its windows anew: the one with the keys is taken once they exist.
    platform::TForm& keys_to = at_settings ? static_cast<platform::TForm&>(*Form2) : *Form1;
    // Each of these keys would leave a trace in the checks below if the main window acted on it: a
    // started game, a switched flag or the end of the program.
    for (int key : {int('P'), platform::VK_RETURN, int('S'), int('X')})
      backend->KeyDown(keys_to, key);
    Settle();
    EXPECT_FALSE(Form1->Game.state.GameInProgress) << "no game started beneath it";
    EXPECT_FALSE(platform::Application.Terminated());
    // The 0 at the end is from the click on Image6 above; the first flag is still the 0 it started
    // with.
    EXPECT_EQ(program.options, (records::OptionFlags{0, 1, 0})) << "S switched nothing";
    EXPECT_TRUE(Form2->Visible());
    backend->KeyDown(keys_to, platform::VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(File("calvorin.ini"), OptionBytes({0, 1, 0}));
    EXPECT_EQ(backend->Focused(), Form1);
  }
}

TEST_F(SettingsScreen, AToggleFollowedBySigtermIsKept) {
  Fresh({1, 1, 1});
  Open();
  // Not settled on purpose: the click is still queued when the Quit is put behind it. Run has to
  // handle the click first, and the switched flag has to be in the file when it returns.
  Click(Form2->Image5);
  backend->Quit();  // SIGTERM, SIGINT and SIGHUP reach the event loop as a Quit
  platform::Application.Run();
  EXPECT_TRUE(platform::Application.Terminated());
  EXPECT_EQ(File("calvorin.ini"), OptionBytes({1, 0, 1}));
}

}  // namespace

// Puts each name in the first row of the file, opens the window and compares the caption with the
// whole name. A cut happens only in the label; the table in memory is left alone.
TEST_F(SettingsScreen, ANameLongerThanItsRoomEndsWithAnEllipsisWhereItIsCut) {
  struct Case {
    const char* latin1;
    bool cut;
  };
  // The last name is written as two literals because a hex escape takes in all hex digits that
  // follow: in one piece, the "e" after \xF1 would be read as part of the number.
  const Case cases[] = {
      {"WWWWWWWWWWWW", true},                                      // twelve wide letters
      {"\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6", true},  // twelve Æ
      {"MMMMMM MMMMM", true},
      {"Ana", false},
      {"iiiiiiiiiiii", false},  // twelve narrow letters fit
      {"Zo\xEB \xD1\xFA\xF1"
       "ezabx",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latin1);
    WriteFile("caltop.txt",
              records::FormatHighScores({{c.latin1, "-", "-", "-", "-"}, {10, 0, 0, 0, 0}}));
    Open();
    const std::string full = platform::Latin1ToUtf8(c.latin1);
    const std::string shown = Form2->Label11.Caption();
    // The ellipsis is one character but three bytes in UTF-8, and the sizes below count bytes.
    const std::string ellipsis = "\xE2\x80\xA6";
    // The caption is cut once but drawn at any scale, and text widths do not grow exactly with the
    // font. So one caption has to fit at all 61 scales. At n = 47 a label 113 wide has 265.55,
    // rounded to 266, screen pixels.
    for (int n = 20; n <= 80; ++n) {
      const platform::Scale scale{n};
      EXPECT_LE(platform::TextWidth(shown, platform::Scaled(Form2->Label11.Font(), scale)),
                scale.Edge(Form2->Label11.Width()))
          << "within its room at scale " << platform::ScaleText(scale);
    }
    if (c.cut) {
      // Asserted, not just expected: with a shorter caption the subtraction below would wrap
      // round, as sizes are unsigned.
      ASSERT_GT(shown.size(), ellipsis.size());
      EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
      const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
      // What stands before the ellipsis must be the unchanged beginning of the name, and by the
      // next check something must really have been left out.
      EXPECT_EQ(full.substr(0, kept.size()), kept) << "the name's start, as it is";
      EXPECT_LT(kept.size(), full.size());
    } else {
      EXPECT_EQ(shown, full);
    }
    EXPECT_EQ(program.highscores.HighNames[0], c.latin1) << "the table keeps the whole name";
    // Closes the window, so that the next name's Open is a new showing and reads the file written
    // for it.
    Click(Form2->Image2);
    Settle();
  }
}
