// The component layer on the headless backend: composition, input routing, timers, waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_app.h"
#include "platform/keys.h"

using namespace platform;

namespace {

const Color kBlack = Rgb(0x000000), kRed = Rgb(0xFF0000), kGreen = Rgb(0x00FF00),
            kBlue = Rgb(0x0000FF), kKey = Rgb(0x540008);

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
  b.SetPixel(0, 19, kKey);
  b.FillRect({8, 8, 4, 4}, kKey);
  return b;
}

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
    form->edit.Hide();
    form->Show();
  }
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
  EXPECT_EQ(f.Pixel(12, 12), kRed) << "only the lower control";
  EXPECT_EQ(f.Pixel(20, 20), kGreen) << "the upper control covers the lower";
  EXPECT_EQ(f.Pixel(24, 24), kRed) << "the upper control's key-coloured hole shows the lower";
  EXPECT_EQ(f.Pixel(15, 34), kBlack) << "its bottom-left pixel shows the window colour";
  EXPECT_EQ(f.Pixel(50, 50), kBlack);
}

TEST_F(Platform, OpaquePictureDrawsItsKeyColour) {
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
  board.Draw(-5, -5, form->over.Picture());  // partly off the canvas
  EXPECT_EQ(board.Pixel(0, 0), kGreen);
  EXPECT_EQ(board.Pixel(4, 4), kRed) << "key pixels leave the target as it was";
  EXPECT_EQ(Frame().Pixel(10, 10), kGreen) << "the change reaches the screen";
}

TEST_F(Platform, RepaintsOnlyWhenSomethingChanged) {
  Application.ProcessMessages();
  const int before = backend->Presents(*form);
  Application.ProcessMessages();
  RunFor(1000);
  EXPECT_EQ(backend->Presents(*form), before) << "an idle window is not repainted";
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
  EXPECT_NEAR((first + last) / 2.0, 50, 3) << "centred";
  EXPECT_EQ(Frame().Pixel(50, 77), kBlack) << "nothing below the box";

  form->label.Transparent = false;
  form->label.Color = kBlue;
  form->label.SetCaption("");
  EXPECT_EQ(Frame().Pixel(2, 62), kBlue);
  EXPECT_EQ(red_columns(Frame()).first, -1) << "a new caption replaces the old text";
  EXPECT_EQ(Frame().Pixel(2, 76), kBlack);
}

TEST_F(Platform, MousePressGoesToTheTopmostVisibleControlAndTheReleaseFollowsIt) {
  std::vector<std::string> log;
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
  Application.ProcessMessages();
  form->over.Hide();
  backend->MouseDown(*form, 20, 20);
  backend->MouseUp(*form, 20, 20);
  Application.ProcessMessages();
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
  Application.ProcessMessages();
  form->edit.Show();
  form->edit.SetFocus();
  EXPECT_TRUE(backend->TextInputOn());
  backend->KeyDown(*form, 'S');
  backend->Type(*form, "Ana M");
  backend->Type(*form, "aria");  // beyond five characters
  backend->KeyDown(*form, VK_BACK);
  backend->KeyDown(*form, VK_RETURN);
  Application.ProcessMessages();
  EXPECT_EQ(form->edit.Text(), "Ana ");
  form->edit.Hide();  // hiding the field takes its focus away
  backend->KeyDown(*form, VK_ESCAPE);
  Application.ProcessMessages();
  EXPECT_EQ(form_keys, (std::vector<int>{'S', VK_ESCAPE}));
  EXPECT_EQ(edit_keys, (std::vector<int>{'S', VK_BACK, VK_RETURN}));
  EXPECT_FALSE(backend->TextInputOn());
}

TEST_F(Platform, EditFieldLiesAboveEveryOtherControl) {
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
    max_depth = std::max(max_depth, ++depth);
    Application.Wait(350);  // three of its own periods pass in here
    --depth;
  };
  fast.OnTimer = [&] { ++fast_ticks; };
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  RunFor(460);
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(slow_ticks, 2) << "at 100, and once more after the handler returned at 450";
  EXPECT_GE(fast_ticks, 40) << "the other timer kept ticking during the wait";
}

TEST_F(Platform, WaitNeverReturnsEarlyAndHandlesInputInside) {
  int clicks = 0;
  form->under.OnMouseDown = [&](MouseButton, ShiftState, int, int) { ++clicks; };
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
  EXPECT_EQ(Now(), t0);
}

TEST_F(Platform, NestedWaitsEachRunToTheirEnd) {
  TTimer t;
  t.SetInterval(30);
  std::uint64_t inner_end = 0;
  t.OnTimer = [&] {
    t.SetEnabled(false);
    Application.Wait(200);  // from 30 to 230, inside the outer wait
    inner_end = Now();
  };
  t.SetEnabled(true);
  Application.Wait(100);
  EXPECT_EQ(inner_end, 230u);
  EXPECT_GE(Now(), 230u) << "the outer wait lasts as long as the inner one keeps it";
}

TEST_F(Platform, RunEndsWhenTerminatedFromAHandler) {
  TTimer t;
  t.SetInterval(250);
  t.OnTimer = [] { Application.Terminate(); };
  t.SetEnabled(true);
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
  InputEvent focus;
  focus.kind = InputEvent::Kind::FocusGained;
  focus.form = form;
  backend->Post(focus);
  Application.ProcessMessages();
  EXPECT_EQ(backend->Raises(*top), 1);
}
