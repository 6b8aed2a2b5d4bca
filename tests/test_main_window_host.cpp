// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the host of the rules: clips, pauses, message pumping, the praise
// labels and the message panel, on the virtual clock.
#include <gtest/gtest.h>

#include "main_window_app.h"
#include "media/assets.h"
#include "records/highscores.h"

namespace {

// Starts the application for each test, then empties the score table and the sound log, so that a
// test sees only what it causes itself.
class Host : public MainWindowApp {
 protected:
  void SetUp() override {
    MainWindowApp::SetUp();
    StartReady();
    program.highscores = {};
    // Cleared last, so that sounds played while the application starts are not counted.
    sound.events.clear();
  }
  // The tests act through the interface the rules use and then read the form's own controls for
  // the result.
  game::View& view() { return *Form1; }
};

TEST_F(Host, EachClipPlaysItsOwnSound) {
  struct Case {
    game::Clip clip;
    const char* file;
  };
  using game::Clip;
  const Case cases[] = {
      {Clip::welcome, "welcome.wav"}, {Clip::byebye, "byebye.wav"},
      {Clip::click, "click.wav"},     {Clip::click2, "click2.wav"},
      {Clip::mesa, "mesa.wav"},       {Clip::animare, "animare.wav"},
      {Clip::disa, "disa.wav"},       {Clip::notbad, "notbad.wav"},
      {Clip::goodjob, "goodjob.wav"}, {Clip::excellent, "excellent.wav"},
      {Clip::h3, "h3.wav"},           {Clip::h4, "h4.wav"},
      {Clip::h5, "h5.wav"},
  };
  for (const Case& c : cases) {
    const auto wav = media::Asset(c.file);
    // An empty asset would make the comparisons below meaningless, so the test stops here.
    ASSERT_FALSE(wav.empty()) << c.file;
    sound.events.clear();
    view().PlayClip(c.clip);
    ASSERT_FALSE(sound.events.empty()) << c.file;
    // Compares addresses, not contents: the player must be handed the asset's own bytes, and a
    // copy would fail.
    EXPECT_EQ(sound.events.back().data, wav.data()) << c.file;
    EXPECT_EQ(Plays(wav), 1) << c.file;
  }
}

TEST_F(Host, PauseLastsItsTimeAndKeepsTheTimersRunning) {
  Form1->StartPreviewScroll();
  const std::uint64_t t0 = Now();
  // The virtual clock moves by exactly 100 ms and timers that fall due in between still fire. A
  // pause that only moved the clock would leave the scroll where it was.
  view().Pause(100);
  EXPECT_EQ(Now() - t0, 100u);
  EXPECT_EQ(Form1->ScrollOffset, 41) << "ten frames of the scroll ran inside the pause";
  // A pause of zero returns without moving the clock.
  view().Pause(0);
  EXPECT_EQ(Now() - t0, 100u);
}

TEST_F(Host, ProcessMessagesHandlesWhatIsPending) {
  Form1->Edit1.Show();
  Form1->Edit1.SetFocus();
  // The typed keys only wait in the queue; the field stays empty until the messages are processed.
  backend->Type(*Form1, "Ana");
  EXPECT_EQ(Form1->Edit1.Text(), "");
  const std::uint64_t t0 = Now();
  view().ProcessMessages();
  EXPECT_EQ(Form1->Edit1.Text(), "Ana");
  EXPECT_EQ(Now(), t0) << "no time passes";
}

TEST_F(Host, PraiseLabelsVanishAtTheTimersFirstTick) {
  view().ShowPraise("+ 15", "Not bad!");
  EXPECT_EQ(Form1->bonus.Caption(), "+ 15");
  EXPECT_EQ(Form1->cebun.Caption(), "Not bad!");
  EXPECT_TRUE(Form1->bonus.Visible());
  EXPECT_TRUE(Form1->cebun.Visible());
  // The times add up from the first call: 400 + 299 = 699 ms with the labels still shown, and one
  // more makes 700, when the timer ticks. Had the second call restarted the period, they would
  // stay until 1100.
  RunFor(400);
  // Shown again while the timer runs: its period goes on, the labels go with its tick.
  view().ShowPraise("+ 50", "Excellent!");
  EXPECT_EQ(Form1->cebun.Caption(), "Excellent!");
  RunFor(299);
  EXPECT_TRUE(Form1->bonus.Visible());
  EXPECT_TRUE(Form1->cebun.Visible());
  RunFor(1);
  EXPECT_FALSE(Form1->bonus.Visible());
  EXPECT_FALSE(Form1->cebun.Visible());
  // The tick also turns the timer off, so it fires once for a praise and not again and again.
  EXPECT_FALSE(Form1->Timer3.Enabled());
}

TEST_F(Host, MessagePanelShowsTheButtonsOfItsKind) {
  struct Case {
    int kind;
    bool ok, yes_no;
  };
  // Kind 1 is a notice with OK; 2 and 0 both ask a question with yes and no.
  const Case cases[] = {{1, true, false}, {2, false, true}, {0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    view().ShowMessagePanel(c.kind, "Game in progress...Abort?", false);
    EXPECT_TRUE(Form1->mesaj.Visible());
    EXPECT_TRUE(Form1->Label1.Visible());
    EXPECT_EQ(Form1->Label1.Caption(), "Game in progress...Abort?");
    EXPECT_EQ(Form1->butonok.Visible(), c.ok);
    EXPECT_EQ(Form1->yes.Visible(), c.yes_no);
    EXPECT_EQ(Form1->nope.Visible(), c.yes_no);
    EXPECT_FALSE(Form1->Edit1.Visible()) << "no name asked";
    view().HideMessagePanel();
    // The casts give the different control types one common pointer type, which the braced list
    // needs. The name field is in the list too, though it was not shown.
    for (const platform::TControl* p : {static_cast<const platform::TControl*>(&Form1->mesaj),
                                        static_cast<const platform::TControl*>(&Form1->Label1),
                                        static_cast<const platform::TControl*>(&Form1->butonok),
                                        static_cast<const platform::TControl*>(&Form1->yes),
                                        static_cast<const platform::TControl*>(&Form1->nope),
                                        static_cast<const platform::TControl*>(&Form1->Edit1)})
      EXPECT_FALSE(p->Visible()) << p->Name;
  }
}

TEST_F(Host, APanelOverAQuestionKeepsItsButtons) {
  view().ShowMessagePanel(2, "Game in progress...Abort?", false);
  // No hide comes between the two calls. The second replaces the caption and adds OK, but leaves
  // yes and no from the first visible.
  view().ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  EXPECT_EQ(Form1->Label1.Caption(), "Game Over. Press Play to start a new one.");
  EXPECT_TRUE(Form1->butonok.Visible());
  EXPECT_TRUE(Form1->yes.Visible());
  EXPECT_TRUE(Form1->nope.Visible());
}

TEST_F(Host, NameFieldOffersTheBestNameOrKeepsTheLastText) {
  view().ShowMessagePanel(1, "Game Over. Good Score! Your name?", true);
  EXPECT_TRUE(Form1->Edit1.Visible());
  EXPECT_TRUE(Form1->Edit1.Focused());
  EXPECT_EQ(Form1->Edit1.Text(), "") << "an empty table offers nothing";
  backend->Type(*Form1, "Radu");
  // Delivers the typed letters before the panel goes; until then the field would still be empty.
  view().ProcessMessages();
  view().HideMessagePanel();
  EXPECT_FALSE(Form1->Edit1.Focused());
  EXPECT_EQ(Form1->Edit1.Text(), "Radu") << "the field keeps its text";

  view().ShowMessagePanel(1, "Game Over. Good Score! Your name?", true);
  EXPECT_EQ(Form1->Edit1.Text(), "Radu") << "the best name is still \"-\"";
  view().HideMessagePanel();

  // The byte EB is ë in Latin-1 and becomes C3 AB in UTF-8. A real best name replaces the "Radu"
  // left in the field.
  program.highscores.HighNames[0] = "Zo\xEB";  // stored as Latin-1
  view().ShowMessagePanel(1, "Game Over. New Highscore! Your name?", true);
  EXPECT_EQ(Form1->Edit1.Text(), "Zo\xC3\xAB") << "shown as UTF-8";
  EXPECT_TRUE(Form1->Edit1.Focused());
}

TEST_F(Host, PanelSoundsOnlyWithSoundOn) {
  const auto mesa = media::Asset("mesa.wav");
  // The value serves as the option and as the expected number of plays: one with sound on, none
  // with it off.
  for (std::uint8_t on : {1, 0}) {
    sound.events.clear();
    program.options.SoundOn = on;
    view().ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
    view().HideMessagePanel();
    EXPECT_EQ(Plays(mesa), on) << "SoundOn " << int(on);
    EXPECT_EQ(AllPlays(), on) << "no other sound";
  }
}

TEST_F(Host, PanelIsOnScreenWhenShowMessagePanelReturns) {
  // Counted beforehand, so the test can tell that the window was presented during the call itself,
  // with no messages processed afterwards.
  const int presents = backend->Presents(*Form1);
  view().ShowMessagePanel(1, "Game Over. Press Play to start a new one.", false);
  EXPECT_GT(backend->Presents(*Form1), presents);
  const platform::Bitmap& frame = backend->WindowImage(*Form1);
  const platform::Bitmap& panel = Form1->mesaj.Picture();
  // A pixel in the panel's middle that neither the text nor the button covers.
  const int x = 20, y = 20;
  // At a transparent pixel the frame would show what lies behind the panel, and the comparison
  // below would prove nothing.
  ASSERT_FALSE(panel.Pixel(x, y) == panel.TransparentColor());
  // The panel's own coordinates are shifted by its position to give those in the window.
  EXPECT_EQ(frame.Pixel(Form1->mesaj.Left() + x, Form1->mesaj.Top() + y), panel.Pixel(x, y));
}

}  // namespace
