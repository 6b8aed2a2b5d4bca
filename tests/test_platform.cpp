// SPDX-License-Identifier: GPL-3.0-or-later
// The component layer on the headless backend: composition, input routing, timers, waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_app.h"
#include "platform/keys.h"

using namespace platform;

namespace {

// Drives one small form on a headless backend and checks what it draws, whom it tells about input
// and when its timers fire. Input goes into the backend's queue and takes effect when messages are
// processed, so a test posts events, lets the application handle them, then looks at a pixel, a
// log or a counter. The clock is virtual and moves only as the tests wait or run for a time, which
// is why exact tick times can be compared. Fixture controls overlap on purpose, and the expected
// coordinates below follow from their bounds.
const Color kBlack = Rgb(0x000000), kRed = Rgb(0xFF0000), kGreen = Rgb(0x00FF00),
            kBlue = Rgb(0x0000FF), kKey = Rgb(0x540008);

// Declaration order is paint order: over is built after under and so covers it. Changing the order
// of the members changes which control wins both the pixels and the mouse presses in the tests
// below.
struct TestForm : TForm {
  TestForm() : TForm("test") {
    ClientWidth = 100;
    ClientHeight = 80;
    Color = kBlack;
  }
  TImage under{*this, "under"};
  TImage over{*this, "over"};
  TLabel label{*this, "label"};
  TEdit edit{*this, "edit"};
};

// A 20 x 20 picture of one colour with the key colour in its bottom-left pixel and a
// key-coloured hole in the middle.
Bitmap Sprite(Color body) {
  Bitmap b(20, 20, body);
  // The bottom-left pixel is what names the transparent colour, so it must hold the key for the
  // hole to be see-through. The hole covers 8 to 11 both ways; with the sprite at 15,15 that is 23
  // to 26 on the form, and the corner pixel lands on 15,34.
  b.SetPixel(0, 19, kKey);
  b.FillRect({8, 8, 4, 4}, kKey);
  return b;
}

// Each test starts with two overlapping pictures, under on 10 to 29 and over on 15 to 34 both
// ways, an empty label on rows 60 to 75 and a hidden edit field. The base SetUp runs first because
// creating the form needs the application and backend it prepares.
class Platform : public HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Application.CreateForm(form);
    form->under.SetBounds(10, 10, 20, 20);
    form->under.SetPicture(Bitmap(20, 20, kRed));
    form->over.SetBounds(15, 15, 20, 20);
    form->over.SetPicture(Sprite(kGreen));
    form->label.SetBounds(0, 60, 100, 16);
    form->edit.SetBounds(0, 0, 50, 10);
    // Hidden at the start, so that the field neither covers the pictures nor takes keys until a
    // test shows it.
    form->edit.Hide();
    form->Show();
  }
  // Handles pending messages first, since a change to a control reaches the form's bitmap only
  // when they are processed. The result is a reference to the form's own bitmap, so a test that
  // compares two states has to copy the earlier one.
  const Bitmap& Frame() {
    Application.ProcessMessages();
    return form->Frame();
  }
  TestForm* form = nullptr;
};

}  // namespace

TEST_F(Platform, LaterControlsPaintOverEarlierAndTransparencyShowsThrough) {
  form->over.SetTransparent(true);
  const Bitmap& f = Frame();
  // The point 12,12 is inside under but left of and above over, which begins at 15.
  EXPECT_EQ(f.Pixel(12, 12), kRed) << "only the lower control";
  EXPECT_EQ(f.Pixel(20, 20), kGreen) << "the upper control covers the lower";
  EXPECT_EQ(f.Pixel(24, 24), kRed) << "the upper control's key-coloured hole shows the lower";
  EXPECT_EQ(f.Pixel(15, 34), kBlack) << "its bottom-left pixel shows the window colour";
  EXPECT_EQ(f.Pixel(50, 50), kBlack);
}

TEST_F(Platform, OpaquePictureDrawsItsKeyColour) {
  // SetTransparent was not called here, so the same two points that were see-through in the test
  // before now show the key colour itself.
  const Bitmap& f = Frame();
  EXPECT_EQ(f.Pixel(24, 24), kKey);
  EXPECT_EQ(f.Pixel(15, 34), kKey);
}

TEST_F(Platform, HiddenControlsAndPicturelessControlsPaintNothing) {
  form->under.Hide();
  form->over.ClearPicture();
  const Bitmap& f = Frame();
  EXPECT_EQ(f.Pixel(12, 12), kBlack);
  EXPECT_EQ(f.Pixel(20, 20), kBlack);
}

TEST_F(Platform, CanvasOfAPicturelessControlIsABlankBitmapOfItsSize) {
  TImage blank(*form, "blank");
  blank.SetBounds(40, 40, 7, 5);
  EXPECT_FALSE(blank.HasPicture());
  // Asking for the canvas is what gives the control a bitmap, 7 by 5 like its bounds; 6,4 is its
  // last pixel. With the control at 40,40 the form's pixel 41,41 is canvas pixel 1,1, inside the
  // blue part, which is 3 wide.
  Bitmap& canvas = blank.Canvas();
  EXPECT_EQ(canvas.Width(), 7);
  EXPECT_EQ(canvas.Height(), 5);
  EXPECT_EQ(canvas.Pixel(6, 4), kBlack);
  canvas.FillRect({0, 0, 3, 5}, kBlue);
  EXPECT_EQ(Frame().Pixel(41, 41), kBlue);
}

TEST_F(Platform, DrawingOnACanvasIsCopiedWithTheSourcesTransparency) {
  form->over.SetTransparent(true);
  Bitmap& board = form->under.Canvas();
  // An offset of -5 puts source pixel 5,5 on target 0,0, which is green, and source 9,9 on target
  // 4,4, which falls in the hole and leaves the red.
  board.Draw(-5, -5, form->over.Picture());  // partly off the canvas
  EXPECT_EQ(board.Pixel(0, 0), kGreen);
  EXPECT_EQ(board.Pixel(4, 4), kRed) << "key pixels leave the target as it was";
  EXPECT_EQ(Frame().Pixel(10, 10), kGreen) << "the change reaches the screen";
}

TEST_F(Platform, RepaintsOnlyWhenSomethingChanged) {
  // Clears the paint still due from SetUp, so that the count taken next is a steady base.
  Application.ProcessMessages();
  const int before = backend->Presents(*form);
  Application.ProcessMessages();
  RunFor(1000);
  EXPECT_EQ(backend->Presents(*form), before) << "an idle window is not repainted";
  // Writing through Canvas() must mark the control as changed by itself, as no other call
  // announces it. Each change followed by one round of messages costs exactly one present.
  form->under.Canvas().SetPixel(1, 1, kBlue);
  Application.ProcessMessages();
  EXPECT_EQ(backend->Presents(*form), before + 1);
  form->label.SetCaption("hello");
  Application.ProcessMessages();
  EXPECT_EQ(backend->Presents(*form), before + 2);
}

TEST_F(Platform, LabelsDrawTheirTextInTheirBoxAndOpaqueOnesFillIt) {
  form->label.SetFont(TFont{13, true, false, kRed});
  form->label.Alignment = TAlignment::Center;
  form->label.SetCaption("MMMM");
  // Finds the first and last column of the label's rows that hold clearly red pixels, or -1 and -1
  // when there are none. The thresholds leave out the faint edge pixels of smoothed text.
  auto red_columns = [&](const Bitmap& f) {
    int first = -1, last = -1;
    for (int x = 0; x < 100; ++x)
      for (int y = 60; y < 76; ++y)
        if (f.Pixel(x, y).r > 128 && f.Pixel(x, y).g < 64) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  auto [first, last] = red_columns(Frame());
  ASSERT_GE(first, 0) << "no text drawn (is fonts-dejavu-core installed?)";
  // The label is 100 wide from 0, so the middle of the text should be near 50; the tolerance of 3
  // allows for the blank margins inside the glyphs.
  EXPECT_NEAR((first + last) / 2.0, 50, 3) << "centred";
  EXPECT_EQ(Frame().Pixel(50, 77), kBlack) << "nothing below the box";

  // With Transparent off the whole box is filled, also when the caption is empty. The box ends at
  // row 75, so 2,62 is blue and 2,76 is still the window colour.
  form->label.Transparent = false;
  form->label.Color = kBlue;
  form->label.SetCaption("");
  EXPECT_EQ(Frame().Pixel(2, 62), kBlue);
  EXPECT_EQ(red_columns(Frame()).first, -1) << "a new caption replaces the old text";
  EXPECT_EQ(Frame().Pixel(2, 76), kBlack);
}

TEST_F(Platform, MousePressGoesToTheTopmostVisibleControlAndTheReleaseFollowsIt) {
  std::vector<std::string> log;
  // The handlers log coordinates relative to the control: a press at 20,20 on the form is 5,5 in
  // over, which lies at 15,15. The release at 90,70 is logged as 75,55, outside the control's own
  // size, because the press captured the mouse.
  auto track = [&log](TImage& image) {
    image.OnMouseDown = [&log, &image](MouseButton, ShiftState, int x, int y) {
      log.push_back(image.Name + " down " + std::to_string(x) + "," + std::to_string(y));
    };
    image.OnMouseUp = [&log, &image](MouseButton, ShiftState, int x, int y) {
      log.push_back(image.Name + " up " + std::to_string(x) + "," + std::to_string(y));
    };
    image.OnClick = [&log, &image] { log.push_back(image.Name + " click"); };
  };
  track(form->under);
  track(form->over);

  backend->MouseDown(*form, 20, 20);  // both lie here: the later one takes it
  backend->MouseUp(*form, 90, 70);    // released far away: still the same control, no click
  backend->MouseDown(*form, 11, 11);
  backend->MouseUp(*form, 12, 12);
  // The queued presses must be handled before over is hidden, or they would be routed with it
  // already gone.
  Application.ProcessMessages();
  form->over.Hide();
  backend->MouseDown(*form, 20, 20);
  backend->MouseUp(*form, 20, 20);
  Application.ProcessMessages();
  // A release over the pressed control gives the click before the mouse-up, so "click" stands
  // ahead of "up" in each such pair.
  const std::vector<std::string> expected = {"over down 5,5", "over up 75,55", "under down 1,1",
                                             "under click",   "under up 2,2",  "under down 10,10",
                                             "under click",   "under up 10,10"};
  EXPECT_EQ(log, expected);
}

TEST_F(Platform, KeysGoToTheFormUnlessTheEditFieldHasTheFocus) {
  std::vector<int> form_keys, edit_keys;
  form->OnKeyDown = [&](int& key, ShiftState) { form_keys.push_back(key); };
  form->edit.OnKeyDown = [&](int& key, ShiftState) { edit_keys.push_back(key); };
  form->edit.MaxLength = 5;
  backend->KeyDown(*form, 'S');
  // Handles the first key while the field is still hidden and without focus, so it goes to the
  // form.
  Application.ProcessMessages();
  form->edit.Show();
  form->edit.SetFocus();
  EXPECT_TRUE(backend->TextInputOn());
  // A key press alone adds no text: this 'S' shows up in edit_keys but not in the field, whose
  // characters come from Type.
  backend->KeyDown(*form, 'S');
  backend->Type(*form, "Ana M");
  backend->Type(*form, "aria");  // beyond five characters
  backend->KeyDown(*form, VK_BACK);
  backend->KeyDown(*form, VK_RETURN);
  Application.ProcessMessages();
  // "Ana M" fills all five places, "aria" finds none, and the backspace then removes the M,
  // leaving the trailing space.
  EXPECT_EQ(form->edit.Text(), "Ana ");
  form->edit.Hide();  // hiding the field takes its focus away
  backend->KeyDown(*form, VK_ESCAPE);
  Application.ProcessMessages();
  EXPECT_EQ(form_keys, (std::vector<int>{'S', VK_ESCAPE}));
  EXPECT_EQ(edit_keys, (std::vector<int>{'S', VK_BACK, VK_RETURN}));
  EXPECT_FALSE(backend->TextInputOn());
}

TEST_F(Platform, EditFieldLiesAboveEveryOtherControl) {
  // The field now covers 10 to 59 across and 10 to 19 down, so 20,18 lies in it and in both
  // pictures, while 40,15 lies in the field alone.
  form->edit.SetBounds(10, 10, 50, 10);
  form->edit.Color = kBlue;
  form->edit.Show();
  bool image_pressed = false;
  form->over.OnMouseDown = [&](MouseButton, ShiftState, int, int) { image_pressed = true; };
  EXPECT_EQ(Frame().Pixel(40, 15), kBlue);
  backend->MouseDown(*form, 20, 18);
  Application.ProcessMessages();
  EXPECT_FALSE(image_pressed);
  EXPECT_TRUE(form->edit.Focused()) << "a press on the field gives it the focus";
}

TEST_F(Platform, HoverEntersAndLeavesAndSetsTheCursor) {
  std::vector<std::string> log;
  form->label.Cursor = CursorShape::HandPoint;
  form->label.OnMouseEnter = [&] { log.push_back("enter"); };
  form->label.OnMouseLeave = [&] { log.push_back("leave"); };
  backend->MouseMove(*form, 50, 65);
  Application.ProcessMessages();
  EXPECT_EQ(backend->Cursor(), CursorShape::HandPoint);
  // Still inside the label, so it must add no second "enter"; the move to row 5 leaves it and
  // gives the one "leave" and the default cursor.
  backend->MouseMove(*form, 51, 66);
  backend->MouseMove(*form, 50, 5);
  Application.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(backend->Cursor(), CursorShape::Default);
}

// ---- timers and waits ----

TEST_F(Platform, TimerTicksAtItsIntervalOnTheVirtualClock) {
  TTimer t;
  t.SetInterval(500);
  std::vector<std::uint64_t> ticks;
  t.OnTimer = [&] { ticks.push_back(Now()); };
  t.SetEnabled(true);
  // The run stops at 1600, between the third tick and the one due at 2000.
  RunFor(1600);
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{500, 1000, 1500}));
  t.SetEnabled(false);
  RunFor(1000);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(Platform, EnablingAnEnabledTimerDoesNotRestartItsPeriod) {
  TTimer t;
  t.SetInterval(700);
  std::vector<std::uint64_t> ticks;
  t.OnTimer = [&] {
    ticks.push_back(Now());
    t.SetEnabled(false);
  };
  t.SetEnabled(true);
  RunFor(400);
  // If this second call restarted the period, the tick would move to 1100, past the end of the run
  // at 800, and the list would stay empty.
  t.SetEnabled(true);
  RunFor(400);
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{700}));
}

TEST_F(Platform, ATimerNeverReentersItsRunningHandlerButOthersTickInside) {
  TTimer slow, fast;
  slow.SetInterval(100);
  fast.SetInterval(10);
  int depth = 0, max_depth = 0, slow_ticks = 0, fast_ticks = 0;
  slow.OnTimer = [&] {
    ++slow_ticks;
    // The depth rises on entry and falls after the wait, so a maximum above 1 would mean that the
    // handler was entered again while still waiting.
    max_depth = std::max(max_depth, ++depth);
    Application.Wait(350);  // three of its own periods pass in here
    --depth;
  };
  fast.OnTimer = [&] { ++fast_ticks; };
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  // The first slow handler runs from 100 to 450. The second starts before 460 and waits 350 again,
  // so the run returns well after 460; its length is a lower bound here, and so is the count of
  // fast ticks.
  RunFor(460);
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(slow_ticks, 2) << "at 100, and once more after the handler returned at 450";
  EXPECT_GE(fast_ticks, 40) << "the other timer kept ticking during the wait";
}

TEST_F(Platform, TicksThatFellBehindAreMergedNotReplayed) {
  TTimer t;
  t.SetInterval(10);
  std::vector<std::uint64_t> ticks;
  t.OnTimer = [&] { ticks.push_back(Now()); };
  t.SetEnabled(true);
  RunFor(10);
  ASSERT_EQ(ticks, (std::vector<std::uint64_t>{10}));
  // The program is held up for 95 ms without handling its messages (a slow disk, a
  // blocking call): nine ticks fall due meanwhile.
  backend->WaitUntil(Now() + 95);
  // The clock stands at 105 and does not move in these rounds. If the nine missed ticks were
  // replayed, further entries of 105 would appear; instead there is one, and the next ticks are
  // counted from it, at 115 and 125.
  for (int i = 0; i < 3; ++i) Application.ProcessMessages();
  RunFor(25);
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{10, 105, 115, 125}))
      << "one late tick, then the interval from there";
}

TEST_F(Platform, WaitNeverReturnsEarlyAndHandlesInputInside) {
  int clicks = 0;
  form->under.OnMouseDown = [&](MouseButton, ShiftState, int, int) { ++clicks; };
  // Queued before the wait begins, so the click can only be counted if the wait itself processes
  // messages.
  backend->MouseDown(*form, 12, 12);
  const std::uint64_t t0 = Now();
  Application.Wait(100);
  EXPECT_GE(Now() - t0, 100u);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Platform, WaitOfZeroProcessesPendingMessagesOnce) {
  int clicks = 0;
  form->under.OnMouseDown = [&](MouseButton, ShiftState, int, int) { ++clicks; };
  backend->MouseDown(*form, 12, 12);
  const std::uint64_t t0 = Now();
  Application.Wait(0);
  EXPECT_EQ(clicks, 1);
  // A wait of zero handles what is pending but must not move the virtual clock.
  EXPECT_EQ(Now(), t0);
}

TEST_F(Platform, NestedWaitsEachRunToTheirEnd) {
  TTimer t;
  t.SetInterval(30);
  std::uint64_t inner_end = 0;
  t.OnTimer = [&] {
    // Switched off first, so that the inner wait is not followed by another tick that would
    // overwrite inner_end.
    t.SetEnabled(false);
    Application.Wait(200);  // from 30 to 230, inside the outer wait
    inner_end = Now();
  };
  t.SetEnabled(true);
  // Due to end at 100, but the handler it called at 30 holds it until 230; it can return only
  // after that handler does.
  Application.Wait(100);
  EXPECT_EQ(inner_end, 230u);
  EXPECT_GE(Now(), 230u) << "the outer wait lasts as long as the inner one keeps it";
}

TEST_F(Platform, RunEndsWhenTerminatedFromAHandler) {
  TTimer t;
  t.SetInterval(250);
  t.OnTimer = [] { Application.Terminate(); };
  t.SetEnabled(true);
  // Run returns only once Terminate has been called, here from the tick at 250. Without that tick
  // the test would not end.
  Application.Run();
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(Now(), 250u);
}

TEST_F(Platform, ShowingAStayOnTopFormKeepsItAboveTheMainWindow) {
  struct OnTop : TForm {
    OnTop() : TForm("top") { StayOnTop = true; }
  };
  OnTop* top = nullptr;
  Application.CreateForm(top);
  top->Show();
  // The event tells the application that the main form gained the focus. The raise is expected on
  // the other form, top, which has to be put above it again.
  InputEvent focus;
  focus.kind = InputEvent::Kind::FocusGained;
  focus.form = form;
  backend->Post(focus);
  Application.ProcessMessages();
  EXPECT_EQ(backend->Raises(*top), 1);
}

// ---- forms: creation, showing, focus, closing ----

namespace {

// A form whose creation handler reaches itself through the program's pointer to it.
struct SelfReaching : TForm {
  // The handler captures nothing and reads this pointer when it runs. CreateForm therefore has to
  // fill it between the end of the constructor and the call of OnCreate; otherwise the handler
  // would go through a null pointer.
  static inline SelfReaching* instance = nullptr;
  SelfReaching() : TForm("self") {
    OnCreate = [] { instance->label.SetCaption("made"); };
  }
  TLabel label{*this, "label"};
};

// Turns a rectangle into text such as "112,84 40x30", so that a failed comparison prints both
// places readably.
std::string Show(Rect r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

struct Second : TForm {
  Second() : TForm("second") {
    ClientWidth = 40;
    ClientHeight = 30;
    StayOnTop = true;
  }
};

}  // namespace

TEST_F(Platform, CreateFormSetsThePointerBeforeTheCreationHandlerRuns) {
  Application.CreateForm(SelfReaching::instance);
  ASSERT_NE(SelfReaching::instance, nullptr);
  EXPECT_EQ(SelfReaching::instance->label.Caption(), "made");
  EXPECT_EQ(Application.MainForm(), form) << "the first form created stays the main one";
}

TEST_F(Platform, OnShowRunsBeforeTheWindowAppearsAndPlacesThatShowing) {
  Second* second = nullptr;
  Application.CreateForm(second);
  // Starts as true so that the check below also fails if OnShow did not run at all.
  bool window_was_shown = true;
  second->OnShow = [&] {
    window_was_shown = backend->WindowShown(*second);
    // A position set inside the handler must count for this very showing, so the form has to read
    // Left and Top after OnShow returns and before the window is placed.
    second->Left = 112;
    second->Top = 84;
  };
  second->Show();
  EXPECT_FALSE(window_was_shown);
  EXPECT_TRUE(backend->WindowShown(*second));
  EXPECT_EQ(Show(backend->ShownAt(*second)), Show(Rect{112, 84, 40, 30}));
}

TEST_F(Platform, TheKeyboardReturnsToTheMainWindowWhenASecondFormHides) {
  Second* second = nullptr;
  Application.CreateForm(second);
  second->Show();
  EXPECT_EQ(backend->Focused(), second);
  // The focus comes back during Hide itself: it is checked with no messages processed in between.
  second->Hide();
  EXPECT_EQ(backend->Focused(), form);
  std::vector<int> keys;
  form->OnKeyDown = [&](int& key, ShiftState) { keys.push_back(key); };
  backend->KeyDown(*form, 'P');
  Application.ProcessMessages();
  EXPECT_EQ(keys, std::vector<int>{'P'});
}

TEST_F(Platform, TheCloseButtonOfASecondFormCallsItsHandlerAndOfTheMainFormEndsTheProgram) {
  Second* second = nullptr;
  Application.CreateForm(second);
  int closes = 0;
  // With a handler set, closing only calls it: the form stays visible unless the handler hides it.
  // Clearing the handler below brings back the default, which hides the form without ending the
  // program.
  second->OnClose = [&] { ++closes; };
  second->Show();
  backend->CloseWindow(*second);
  Application.ProcessMessages();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(second->Visible()) << "the handler decides";
  EXPECT_FALSE(Application.Terminated());

  second->OnClose = nullptr;
  backend->CloseWindow(*second);
  Application.ProcessMessages();
  EXPECT_FALSE(second->Visible()) << "without a handler the form hides";
  EXPECT_FALSE(Application.Terminated());

  backend->CloseWindow(*form);
  Application.ProcessMessages();
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(Platform, HoverEndsWhenThePointerLeavesTheWindowOrTheFormHides) {
  std::vector<std::string> log;
  form->label.Cursor = CursorShape::HandPoint;
  form->label.OnMouseEnter = [&] { log.push_back("enter"); };
  form->label.OnMouseLeave = [&] { log.push_back("leave"); };
  backend->MouseMove(*form, 50, 65);
  backend->MouseLeave(*form);
  Application.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(backend->Cursor(), CursorShape::Default);

  backend->MouseMove(*form, 50, 65);
  Application.ProcessMessages();
  // The "leave" must come from Hide directly, as no messages are processed before the log is
  // checked. It also has to forget the hovered control; otherwise the move after showing again
  // would give no new "enter".
  form->Hide();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
  form->Show();
  backend->MouseMove(*form, 50, 66);
  Application.ProcessMessages();
  EXPECT_EQ(log.back(), "enter") << "after showing again the hover starts anew";
}

TEST_F(Platform, LeavingTheWindowDuringAPressKeepsTheCapture) {
  std::vector<std::string> log;
  form->under.OnMouseUp = [&](MouseButton, ShiftState, int, int) { log.push_back("up"); };
  form->under.OnClick = [&] { log.push_back("click"); };
  backend->MouseDown(*form, 12, 12);
  // Between press and release the pointer leaves the window. The pressed control must stay
  // remembered, so that the release at 13,13, inside it again, still gives a click and then the
  // mouse-up.
  backend->MouseLeave(*form);
  backend->MouseUp(*form, 13, 13);
  Application.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"click", "up"}));
}

TEST_F(Platform, AHeldKeyGivesOneCommandButRepeatsInTheEditField) {
  std::vector<int> form_keys, edit_keys;
  form->OnKeyDown = [&](int& key, ShiftState) { form_keys.push_back(key); };
  form->edit.OnKeyDown = [&](int& key, ShiftState) { edit_keys.push_back(key); };
  backend->KeyDown(*form, VK_RETURN);
  // The last argument marks the press as a repeat of a held key. The form gets the first press and
  // none of the five repeats.
  for (int i = 0; i < 5; ++i) backend->KeyDown(*form, VK_RETURN, 0, true);
  Application.ProcessMessages();
  EXPECT_EQ(form_keys, std::vector<int>{VK_RETURN});

  form->edit.Show();
  // Setting the text puts the caret at its end, so one press and two repeats of backspace take
  // away d, c and b.
  form->edit.SetText("abcd");
  form->edit.SetFocus();
  backend->KeyDown(*form, VK_BACK);
  backend->KeyDown(*form, VK_BACK, 0, true);
  backend->KeyDown(*form, VK_BACK, 0, true);
  Application.ProcessMessages();
  EXPECT_EQ(form->edit.Text(), "a");
  EXPECT_EQ(edit_keys, (std::vector<int>{VK_BACK, VK_BACK, VK_BACK}));
  EXPECT_EQ(form_keys, std::vector<int>{VK_RETURN})
      << "no key typed into the field reaches the form";
}

// ---- the edit field ----

TEST_F(Platform, EditingKeysWorkAtTheCaret) {
  struct Case {
    const char* text;
    std::vector<int> keys;
    const char* typed;  // after the keys
    const char* expected;
    // Counted in characters, not bytes: in "été" Left and then Backspace removes the t and leaves
    // the caret at 1, though the é before it takes two bytes.
    int caret;
  };
  const Case cases[] = {
      {"abc", {VK_BACK}, "", "ab", 2},
      {"abc", {VK_LEFT, VK_BACK}, "", "ac", 1},
      {"abc", {VK_LEFT, VK_DELETE}, "", "ab", 2},
      {"abc", {VK_DELETE}, "", "abc", 3},
      {"abc", {VK_HOME, VK_BACK, VK_DELETE}, "", "bc", 0},
      {"abc", {VK_HOME, VK_RIGHT}, "X", "aXbc", 2},
      {"abc", {VK_HOME, VK_END}, "d", "abcd", 4},
      {"abc", {VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT}, "", "abc", 0},
      {"abc", {VK_RIGHT}, "", "abc", 3},
      {"\xC3\xA9t\xC3\xA9", {VK_LEFT, VK_BACK}, "", "\xC3\xA9\xC3\xA9", 1},  // one é at a time
      {"\xC3\xA9t\xC3\xA9", {VK_HOME, VK_DELETE}, "\xC3\xBC", "\xC3\xBCt\xC3\xA9", 1},
      {"", {VK_BACK, VK_DELETE, VK_LEFT, VK_HOME}, "ok", "ok", 2},
  };
  form->edit.Show();
  form->edit.SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" then ") + c.typed);
    // Starts each case afresh in the same field, with the caret at the end of the text. That is
    // why Delete alone changes nothing and Backspace alone takes the last letter.
    form->edit.SetText(c.text);
    for (int key : c.keys) backend->KeyDown(*form, key);
    backend->Type(*form, c.typed);
    Application.ProcessMessages();
    EXPECT_EQ(form->edit.Text(), c.expected);
    EXPECT_EQ(form->edit.CaretPos(), c.caret);
  }
}

TEST_F(Platform, TypedTextIsFilteredAndLimitedByCharacters) {
  // Printable Latin-1, as the name field asks.
  form->edit.Typed = [](char32_t c, char32_t, char32_t) -> std::optional<std::u32string> {
    if (c > 0xFF) return std::nullopt;
    return std::u32string(1, c);
  };
  form->edit.MaxLength = 4;
  struct Case {
    const char* typed;
    const char* expected;
  };
  // The limit counts characters: of five é, ten bytes, four stay, eight bytes. The literal with
  // \x7F is split because the b after it would otherwise be read as another hex digit. Malformed
  // input loses only the bad bytes: the letters around them still go in.
  const Case cases[] = {
      {"Ana", "Ana"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},  // 4 é
      {"a\x01\x1B\x7F"
       "b",
       "ab"},                                    // control characters never go in
      {"\xC2\x85x", "x"},                        // nor C1 controls
      {"\xE2\x82\xAC\xF0\x9F\x98\x80z", "z"},    // € and an emoji are not Latin-1
      {"\xC0\xAFq\xED\xA0\x80r\xC3", "qr"},      // malformed UTF-8 is dropped
      {"\xC3\xBF\xC2\xA0", "\xC3\xBF\xC2\xA0"},  // ÿ and the no-break space are Latin-1
  };
  form->edit.Show();
  form->edit.SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    form->edit.SetText("");
    backend->Type(*form, c.typed);
    Application.ProcessMessages();
    EXPECT_EQ(form->edit.Text(), c.expected);
  }
  form->edit.SetText("abc");
  // Three letters of four are there, so only the X fits, and it goes in at the caret instead of at
  // the end.
  form->edit.SetCaretPos(1);
  backend->Type(*form, "XYZ");
  Application.ProcessMessages();
  EXPECT_EQ(form->edit.Text(), "aXbc") << "a full field takes what fits at the caret";
}

// A character written as several goes in whole: where it finds no room the input stops, and
// nothing typed after it goes in until the caret moves or the text is edited; a character
// nothing stands for is said and skipped. Without MaxLength there is always room.
TEST_F(Platform, ACharacterWrittenAsSeveralStopsTheInputWhereItFindsNoRoom) {
  // Here w stands for two letters and # for nothing, which gives the two kinds of refusal that the
  // test tells apart.
  form->edit.Typed = [](char32_t c, char32_t, char32_t) -> std::optional<std::u32string> {
    if (c == U'w') return U"vv";
    if (c == U'#') return std::nullopt;
    return std::u32string(1, c);
  };
  std::vector<std::pair<TEdit::Refusal, std::string>> said;
  form->edit.OnRefused = [&](TEdit::Refusal why, const std::string& what) {
    said.emplace_back(why, what);
  };
  form->edit.MaxLength = 4;
  form->edit.Show();
  form->edit.SetFocus();
  const auto type = [&](const char* text) {
    backend->Type(*form, text);
    Application.ProcessMessages();
  };
  type("abw");
  EXPECT_EQ(form->edit.Text(), "abvv") << "two letters in the last two places";
  EXPECT_TRUE(said.empty());
  form->edit.SetText("");
  // After a, b and c one place is left but "vv" needs two, so neither half goes in. The d would
  // fit, yet it is held back too and makes no report of its own: the two reports counted below
  // come from the two calls of type.
  type("abcwd");
  EXPECT_EQ(form->edit.Text(), "abc") << "nothing after the letters that found no room";
  type("e");
  EXPECT_EQ(form->edit.Text(), "abc") << "nor typed later";
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], std::pair(TEdit::Refusal::NoRoom, std::string("vv")));
  EXPECT_EQ(said[1], said[0]) << "said again at each try";
  // Moves the caret from 3 to 2 and lifts the stop, so the e lands between b and c.
  backend->KeyDown(*form, VK_LEFT);
  type("e");
  EXPECT_EQ(form->edit.Text(), "abec") << "a move of the caret lets typing go on";
  said.clear();
  form->edit.SetText("");
  type("a#b");
  EXPECT_EQ(form->edit.Text(), "ab");
  ASSERT_EQ(said.size(), 1u);
  // NoRoom reports the letters that were to go in, "vv", while NoLetter reports the character as
  // it was typed.
  EXPECT_EQ(said[0], std::pair(TEdit::Refusal::NoLetter, std::string("#")));
  // Zero means no limit, so a hundred w become two hundred v without a stop.
  form->edit.MaxLength = 0;
  form->edit.SetText("");
  type(std::string(100, 'w').c_str());
  EXPECT_EQ(form->edit.Text(), std::string(200, 'v'));
}

TEST_F(Platform, TheCaretIsDrawnWhereItIsAndAClickPlacesIt) {
  form->edit.SetBounds(0, 0, 100, 17);
  form->edit.Font = TFont{13, true, false, kRed};
  form->edit.Color = kBlue;
  form->edit.Show();
  form->edit.SetText("MMM");
  Application.ProcessMessages();
  // A copy, not a reference, since the form's bitmap is painted again once the field has the
  // focus.
  const Bitmap unfocused = form->Frame();
  form->edit.SetFocus();
  form->edit.SetCaretPos(1);
  Application.ProcessMessages();
  // The only column that changed is the caret's.
  std::vector<int> columns;
  // Notes each column once, at its first differing pixel. One entry in the list therefore also
  // proves that the caret is a single pixel wide.
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 17; ++y)
      if (form->Frame().Pixel(x, y) != unfocused.Pixel(x, y)) {
        columns.push_back(x);
        break;
      }
  const int m = TextWidth("M", form->edit.Font);
  ASSERT_GT(m, 0) << "no font";
  // Text starts 2 pixels inside the field, so a caret after the first M stands at 2 plus the width
  // of one M.
  EXPECT_EQ(columns, std::vector<int>{2 + m});

  backend->MouseDown(*form, 2 + 2 * m + 1, 8);  // just right of the second M
  Application.ProcessMessages();
  EXPECT_EQ(form->edit.CaretPos(), 2);
}

TEST_F(Platform, AnEditFieldsLookRepaintsIt) {
  form->edit.SetBounds(0, 0, 50, 10);
  form->edit.Show();
  form->edit.Color = kBlue;
  EXPECT_EQ(Frame().Pixel(40, 5), kBlue);
  // Assigning the colour must be enough to have the field painted again; otherwise the second
  // frame would still show blue.
  form->edit.Color = kGreen;
  EXPECT_EQ(Frame().Pixel(40, 5), kGreen);
}
