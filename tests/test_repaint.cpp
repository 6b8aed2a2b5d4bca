// SPDX-License-Identifier: GPL-3.0-or-later
// Painting only what changed: which parts of a window each change repaints and presents, and
// that the window built from those parts alone always equals a full recomposition.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "headless_app.h"

using namespace platform;

namespace {

// Tile fills its frame with kKey, so that colour reaches the bottom-left pixel. kGrey is the
// form's background, which shows wherever no control lies.
const Color kBlack = Rgb(0x000000), kRed = Rgb(0xFF0000), kGreen = Rgb(0x00FF00),
            kBlue = Rgb(0x0000FF), kKey = Rgb(0x540008), kGrey = Rgb(0x808080);

// A 60 x 51 tile: a body with a key-coloured frame around it, the key in its bottom-left.
Bitmap Tile(Color body) {
  // The body spans x 6 to 53 and y 6 to 44, which leaves a key-coloured frame 6 pixels wide on
  // each side and puts the key at pixel (0, 50). Tests that touch the key count on that corner.
  Bitmap b(60, 51, kKey);
  b.FillRect({6, 6, 48, 39}, body);
  b.Transparent = true;
  return b;
}

// A small play area: a board picture, a strip, a label over the board and an edit field.
struct PlayForm : TForm {
  // The tests count on this size: a repaint of the whole window is 1000 x 700 pixels.
  PlayForm() : TForm("play") {
    ClientWidth = 1000;
    ClientHeight = 700;
    Color = kGrey;
  }
  // Members are constructed in the order of their declaration, so the board joins the form before
  // the controls that lie over it. Keep it first.
  TImage board{*this, "board"};
  TImage strip{*this, "strip"};
  TLabel caption{*this, "caption"};
  TImage sprite{*this, "sprite"};
  TEdit edit{*this, "edit"};
};

std::string Show(Rect r) {
  std::ostringstream s;
  s << "{" << r.x << "," << r.y << " " << r.w << "x" << r.h << "}";
  return s.str();
}

// Joins the rectangles in the order given, so a comparison of two results checks order as well as
// content. An empty list gives an empty string.
std::string Show(const std::vector<Rect>& rects) {
  std::string s;
  for (const Rect& r : rects) s += Show(r);
  return s;
}

// Where two pictures first differ, or an empty string.
std::string FirstDifference(const Bitmap& a, const Bitmap& b) {
  // Both loops below index the two pictures by the size of a, so unequal sizes have to end the
  // search here.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y) {
    // Equal rows are skipped whole, at three bytes a pixel; only a row that differs is searched
    // pixel by pixel. The long random test compares a full window at each step.
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), std::size_t(a.Width()) * 3) == 0) continue;
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        const Color p = a.Pixel(x, y), q = b.Pixel(x, y);
        std::ostringstream s;
        // The first picture is reported as the actual one and the second as the expected one, so
        // callers pass the window first.
        s << "at " << x << "," << y << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b)
          << " instead of " << int(q.r) << "," << int(q.g) << "," << int(q.b);
        return s.str();
      }
  }
  return {};
}

class Repaint : public HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Application.CreateForm(form);
    form->board.SetBounds(100, 50, 800, 600);
    form->board.SetPicture(Bitmap(800, 600, kBlue));
    form->strip.SetBounds(225, 250, 60, 212);
    form->strip.SetTransparent(true);
    form->strip.Canvas().FillRect({0, 0, 60, 212}, kBlack);
    form->caption.SetBounds(300, 100, 200, 16);
    form->caption.SetFont(TFont{13, true, false, kRed});
    form->caption.SetCaption("Level");
    form->sprite.SetBounds(400, 300, 60, 51);
    form->sprite.SetTransparent(true);
    form->sprite.SetPicture(Tile(kGreen));
    form->edit.SetBounds(390, 349, 225, 17);
    form->edit.Hide();
    form->Show();
    // Presents the form's first full paint now. Without it the first call of Presented() in a test
    // would return that paint and not the change under test.
    Application.ProcessMessages();
  }

  // The rectangles the next frame presents.
  std::vector<Rect> Presented() {
    // LastPresented alone can't tell a new frame from an old one, so the count of presents is
    // compared first; an unchanged count means that nothing was presented.
    const int before = backend->Presents(*form);
    Application.ProcessMessages();
    if (backend->Presents(*form) == before) return {};
    return backend->LastPresented(*form);
  }

  // Total presented area of the next frame.
  long long PresentedArea() {
    // Rectangles that overlap count twice here, so a sum equal to the window's area stands for a
    // full repaint only while they are disjoint.
    long long area = 0;
    for (const Rect& r : Presented()) area += (long long)r.w * r.h;
    return area;
  }

  // Set by CreateForm in SetUp. A test that runs SetUp again gets another form, so a pointer or
  // reference taken earlier must not be kept.
  PlayForm* form = nullptr;
};

}  // namespace

TEST_F(Repaint, EachChangePresentsOnlyTheAreaItTouched) {
  struct Case {
    const char* change;
    std::function<void(PlayForm&)> act;
    std::vector<Rect> expected;
  };
  // Expected rectangles are in window coordinates, clipped to the control. The board lies at (100,
  // 50), so a tile drawn at (120, 60) presents (220, 110). One drawn at (770, 580) has only 800 -
  // 770 = 30 columns and 600 - 580 = 20 rows left on the board.
  const std::vector<Case> cases = {
      {"a cell drawn on the board",
       [](PlayForm& f) { f.board.Canvas().Draw(120, 60, Tile(kRed)); },
       {{220, 110, 60, 51}}},
      {"a cell drawn partly off the board",
       [](PlayForm& f) { f.board.Canvas().Draw(770, 580, Tile(kRed)); },
       {{870, 630, 30, 20}}},
      {"a preview frame: the strip filled and two tiles",
       [](PlayForm& f) {
         // The fill already covers the strip's 60 x 212 pixels and both tiles fall inside it, so
         // three drawings present one rectangle.
         f.strip.Canvas().FillRect({0, 0, 60, 212}, kBlack);
         f.strip.Canvas().Draw(0, 41, Tile(kRed));
         f.strip.Canvas().Draw(0, 121, Tile(kGreen));
       },
       {{225, 250, 60, 212}}},
      {"one pixel", [](PlayForm& f) { f.board.Canvas().SetPixel(5, 6, kRed); }, {{105, 56, 1, 1}}},
      {"a row written through ScanLine",
       [](PlayForm& f) { f.board.Canvas().ScanLine(10)[0] = 1; },
       {{100, 60, 800, 1}}},
      {"a caption", [](PlayForm& f) { f.caption.SetCaption("Score"); }, {{300, 100, 200, 16}}},
      {"a label's alignment set as a field",
       [](PlayForm& f) { f.caption.Alignment = TAlignment::Right; },
       {{300, 100, 200, 16}}},
      {"a label's colour set as a field",
       [](PlayForm& f) {
         f.caption.Transparent = false;
         f.caption.Color = kGreen;
       },
       {{300, 100, 200, 16}}},
      {"a control hidden", [](PlayForm& f) { f.sprite.Hide(); }, {{400, 300, 60, 51}}},
      {"a control moved far",
       [](PlayForm& f) { f.sprite.SetLeft(700); },
       {{400, 300, 60, 51}, {700, 300, 60, 51}}},
      {"a control moved a little, old and new areas overlapping",
       [](PlayForm& f) { f.sprite.SetLeft(410); },
       {{400, 300, 70, 51}}},
      {"a picture drawn on while its control is hidden",
       [](PlayForm& f) {
         f.sprite.Hide();
         // Hiding presents the sprite's old area. That frame has to pass first, or it would be
         // taken for a result of the drawing.
         Application.ProcessMessages();
         f.sprite.Canvas().FillRect({0, 0, 10, 10}, kRed);
       },
       {}},
      {"an edit field shown", [](PlayForm& f) { f.edit.Show(); }, {{390, 349, 225, 17}}},
      {"an edit field's colour set as a field",
       [](PlayForm& f) {
         f.edit.Show();
         // Lets the field's first appearance pass, so that the next frame shows the effect of the
         // colour alone.
         Application.ProcessMessages();
         f.edit.Color = kRed;
       },
       {{390, 349, 225, 17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case starts from a new form, as the expected areas assume the positions set in SetUp.
    // The last SetUp is matched by the TearDown that the test framework runs.
    TearDown();
    SetUp();
    EXPECT_EQ(Presented(), std::vector<Rect>{}) << "nothing changed yet";
    c.act(*form);
    EXPECT_EQ(Show(Presented()), Show(c.expected));
  }
}

TEST_F(Repaint, AWriteOverTheKeyPixelOfATransparentPictureRepaintsAllOfIt) {
  // Every key-coloured pixel of the picture may now draw or hide.
  form->sprite.Canvas().SetPixel(0, 50, kRed);
  // The pixel written is the bottom-left one, (0, 50) in a picture 51 rows high. One pixel
  // therefore costs the full 60 x 51.
  EXPECT_EQ(Show(Presented()), Show(std::vector<Rect>{{400, 300, 60, 51}}));
  form->board.Canvas().SetPixel(0, 599, kRed);  // an opaque picture has no key
  EXPECT_EQ(Show(Presented()), Show(std::vector<Rect>{{100, 649, 1, 1}}));
}

TEST_F(Repaint, TheWholeWindowRepaintsOnExposeAndOnShowAndNeverWhenIdle) {
  InputEvent expose;
  expose.kind = InputEvent::Kind::Expose;
  expose.form = form;
  backend->Post(expose);
  EXPECT_EQ(PresentedArea(), 1000LL * 700);
  RunFor(5000);
  EXPECT_EQ(Presented(), std::vector<Rect>{});
  form->Hide();
  form->Show();
  EXPECT_EQ(PresentedArea(), 1000LL * 700);
  form->Color = kRed;
  EXPECT_EQ(PresentedArea(), 1000LL * 700) << "a new background shows everywhere";
}

TEST_F(Repaint, ADestroyedControlLeavesItsAreaToRepaint) {
  auto extra = std::make_unique<TImage>(*form, "extra");
  extra->SetBounds(10, 10, 30, 20);
  extra->SetPicture(Bitmap(30, 20, kRed));
  // The control has to be on the window before it is destroyed, or there would be nothing of it to
  // erase.
  Application.ProcessMessages();
  EXPECT_EQ(backend->WindowImage(*form).Pixel(15, 15), kRed);
  extra.reset();
  EXPECT_EQ(Show(Presented()), Show(std::vector<Rect>{{10, 10, 30, 20}}));
  // The control lay outside the board, which starts at (100, 50), so the form's own background
  // must come back.
  EXPECT_EQ(backend->WindowImage(*form).Pixel(15, 15), kGrey);
}

TEST_F(Repaint, ControlsOverAChangedPartPaintAgainInTheirOrder) {
  // A cell drawn under the sprite and the caption: both still lie on top of it.
  form->caption.SetCaption("MMMMMMMMMMMMMMMM");
  Application.ProcessMessages();
  const Bitmap before = backend->WindowImage(*form);
  // In the window this is x 380 to 439 and y 80 to 130, which crosses the caption at y 100 to 115.
  // The long caption puts letters there that a missed repaint would lose.
  form->board.Canvas().FillRect({280, 30, 60, 51}, kBlue);  // the same colour: no visible change
  // Board position (300, 250) is window position (400, 300), exactly under the sprite. The blue
  // body falls on blue and the key-coloured frame is not drawn, so the board keeps its look.
  form->board.Canvas().Draw(300, 250, Tile(kBlue));
  Application.ProcessMessages();
  EXPECT_EQ(FirstDifference(backend->WindowImage(*form), before), "")
      << "redrawing the board under the label and the sprite must not change the window";
}

// The window as the presents left it must always equal a fresh full composition, through a
// long run of every kind of change, in any order: at scale 1, and at scales whose pixels
// are not whole, where rounding must leave no seam between a repainted part and the rest.
class RepaintAtScale : public Repaint, public ::testing::WithParamInterface<int> {};

TEST_P(RepaintAtScale, PartialRepaintsAlwaysEqualAFullRecomposition) {
  const Scale scale{GetParam()};
  const int steps = scale.IsOne() ? 300 : 120;  // a full composition at 2.35 is 4 million pixels
  form->ClientWidth = scale.Size(1000);
  form->ClientHeight = scale.Size(700);
  form->SetStage({0, 0, 1000, 700}, scale);
  form->Exposed();
  Application.ProcessMessages();
  std::mt19937 rng(20240611);
  auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
  const Color colours[] = {kBlack, kRed, kGreen, kBlue, kKey, kGrey};
  std::vector<std::unique_ptr<TImage>> extras;
  std::string log;
  for (int step = 0; step < steps; ++step) {
    const int op = pick(scale.IsOne() ? 15 : 17);
    log += std::to_string(op) + " ";
    switch (op) {
      case 0:
        form->board.Canvas().Draw(pick(860) - 30, pick(640) - 20, Tile(colours[pick(6)]));
        break;
      case 1:
        form->strip.Canvas().FillRect({0, 0, 60, 212}, kBlack);
        for (int i = 0; i < 4; ++i) form->strip.Canvas().Draw(0, pick(240) - 40, Tile(kRed));
        break;
      case 2:
        form->sprite.SetBounds(pick(1000) - 30, pick(700) - 30, 60, 51);
        break;
      case 3:
        form->sprite.SetVisible(!form->sprite.Visible());
        break;
      case 4:
        form->caption.SetCaption(pick(2) ? "Good job" : "Not bad");
        break;
      case 5:
        form->caption.Alignment = TAlignment(pick(3));
        form->caption.Transparent = pick(2);
        form->caption.Color = colours[pick(6)];
        break;
      case 6:
        form->caption.SetBounds(pick(900), pick(650), 50 + pick(200), 16);
        break;
      case 7:
        form->edit.SetVisible(!form->edit.Visible());
        if (form->edit.Visible() && pick(2)) form->edit.SetFocus();
        break;
      case 8:
        backend->Type(*form, "ab");
        backend->KeyDown(*form, pick(2) ? 37 /* left */ : 8 /* backspace */);
        break;
      case 9:
        form->sprite.Canvas().SetPixel(pick(60), pick(51), colours[pick(6)]);
        break;
      case 10:
        extras.push_back(std::make_unique<TImage>(*form, "extra"));
        extras.back()->SetBounds(pick(1000) - 20, pick(700) - 20, 40, 40);
        extras.back()->SetPicture(Tile(colours[pick(6)]));
        break;
      case 11:
        if (!extras.empty()) extras.erase(extras.begin() + pick(int(extras.size())));
        break;
      case 12:
        form->strip.ClearPicture();
        form->strip.Canvas().FillRect({10, 10, 20, 20}, kGreen);
        break;
      case 13:
        form->board.Canvas().ScanLine(pick(600))[pick(2400)] = std::uint8_t(pick(256));
        break;
      case 14: {
        InputEvent expose;
        expose.kind = InputEvent::Kind::Expose;
        expose.form = form;
        backend->Post(expose);
        form->board.Canvas().SetPixel(pick(800), pick(600), kRed);
        break;
      }
      case 15: {
        // The sprite drawn at the scale, or no longer.
        if (pick(3) == 0) {
          form->sprite.ClearPictureAtScale();
          break;
        }
        const Rect at = scale.Map({form->sprite.Left(), form->sprite.Top(), 60, 51});
        Bitmap sharp(at.w, at.h, kKey);
        sharp.FillRect({at.w / 10, at.h / 8, at.w * 8 / 10, at.h * 6 / 8}, colours[pick(6)]);
        form->sprite.SetPictureAtScale(scale, std::move(sharp));
        break;
      }
      case 16:
        if (Bitmap* sharp = form->sprite.CanvasAtScale(scale))
          sharp->FillRect({pick(sharp->Width()), pick(sharp->Height()), 1 + pick(9), 1 + pick(9)},
                          colours[pick(6)]);
        break;
    }
    Application.ProcessMessages();
    // Composing straight away leaves the window as the presents left it.
    form->Invalidate();
    ASSERT_TRUE(form->Compose());
    const std::string diff = FirstDifference(backend->WindowImage(*form), form->Frame());
    ASSERT_EQ(diff, "") << "after step " << step << "; operations so far: " << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, RepaintAtScale, ::testing::Values(20, 36, 47),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

// A picture drawn at the scale shows pixel for pixel where its control's place maps to, in
// place of the enlarged one, at that scale alone; a drawing on it presents the logical
// pixels that cover what it touched.
TEST_F(Repaint, APictureDrawnAtTheScaleShowsAsItIsAtThatScaleAlone) {
  const Scale scale{36};
  form->ClientWidth = scale.Size(1000);
  form->ClientHeight = scale.Size(700);
  form->SetStage({0, 0, 1000, 700}, scale);
  const Rect at = scale.Map({400, 300, 60, 51});
  Bitmap sharp(at.w, at.h, kKey);
  for (int y = 2; y < at.h - 2; ++y)
    for (int x = 2; x < at.w - 2; ++x)
      sharp.SetPixel(x, y, Color{std::uint8_t(x), std::uint8_t(y), 9});
  form->sprite.SetPictureAtScale(scale, sharp);
  Application.ProcessMessages();
  const Bitmap& window = backend->WindowImage(*form);
  for (int y = 0; y < at.h; ++y)
    for (int x = 0; x < at.w; ++x) {
      const Color want = sharp.Pixel(x, y) == kKey ? kBlue : sharp.Pixel(x, y);
      ASSERT_EQ(window.Pixel(at.x + x, at.y + y), want) << x << "," << y;
    }
  EXPECT_EQ(form->sprite.Extent(), (Rect{400, 300, 60, 51})) << "the logical picture stays";
  // Drawing on it repaints what it touched.
  Bitmap* canvas = form->sprite.CanvasAtScale(scale);
  ASSERT_NE(canvas, nullptr);
  canvas->FillRect({10, 10, 3, 3}, kRed);
  const std::vector<Rect> presented = Presented();
  ASSERT_EQ(presented.size(), 1u) << Show(presented);
  const Rect logical = scale.Unmap({at.x + 10, at.y + 10, 3, 3});
  EXPECT_EQ(presented[0], scale.Map(logical));
  EXPECT_EQ(window.Pixel(at.x + 11, at.y + 11), kRed);
  // At another scale the enlarged logical picture shows.
  EXPECT_EQ(form->sprite.CanvasAtScale(Scale{47}), nullptr);
  form->ClientWidth = Scale{47}.Size(1000);
  form->ClientHeight = Scale{47}.Size(700);
  form->SetStage({0, 0, 1000, 700}, Scale{47});
  Application.ProcessMessages();
  const Rect big = Scale{47}.Map({400, 300, 60, 51});
  EXPECT_EQ(backend->WindowImage(*form).Pixel(big.x + big.w / 2, big.y + big.h / 2), kGreen);
}

// A hidden form keeps neither its frame nor its pictures at the scale as they are, and shows
// them again pixel for pixel: the one it held, one set while it was hidden and one drawn on
// while it was hidden.
TEST_F(Repaint, AHiddenFormShowsItsPicturesAtTheScaleAgainPixelForPixel) {
  const Scale scale{36};
  form->ClientWidth = scale.Size(1000);
  form->ClientHeight = scale.Size(700);
  form->SetStage({0, 0, 1000, 700}, scale);
  const Rect at = scale.Map({400, 300, 60, 51});
  Bitmap sharp(at.w, at.h, kKey);
  for (int y = 2; y < at.h - 2; ++y)
    for (int x = 2; x < at.w - 2; ++x)
      sharp.SetPixel(x, y, Color{std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t(x ^ y)});
  const Rect board_at = scale.Map({100, 50, 800, 600});
  Bitmap board(board_at.w, board_at.h, kBlue);
  board.FillRect({5, 7, 300, 200}, kRed);
  form->sprite.SetPictureAtScale(scale, sharp);
  form->board.SetPictureAtScale(scale, board);
  Application.ProcessMessages();
  const Bitmap before = backend->WindowImage(*form);

  form->Hide();
  EXPECT_TRUE(form->Frame().Empty()) << "a hidden form keeps no frame";
  form->Show();
  Application.ProcessMessages();
  EXPECT_EQ(FirstDifference(backend->WindowImage(*form), before), "");
  const Bitmap* kept = form->sprite.PictureAtScale(scale);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(FirstDifference(*kept, sharp), "");

  // Set, and drawn on, while hidden.
  form->Hide();
  board.FillRect({40, 60, 9, 9}, kGreen);
  form->board.SetPictureAtScale(scale, board);
  Bitmap* canvas = form->sprite.CanvasAtScale(scale);
  ASSERT_NE(canvas, nullptr);
  canvas->FillRect({4, 4, 6, 6}, kRed);
  sharp.FillRect({4, 4, 6, 6}, kRed);
  form->Show();
  Application.ProcessMessages();
  EXPECT_EQ(FirstDifference(*form->board.PictureAtScale(scale), board), "");
  EXPECT_EQ(FirstDifference(*form->sprite.PictureAtScale(scale), sharp), "");
  const Bitmap& window = backend->WindowImage(*form);
  EXPECT_EQ(window.Pixel(board_at.x + 44, board_at.y + 64), kGreen);
  EXPECT_EQ(window.Pixel(at.x + 5, at.y + 5), kRed);

  // A large picture of a control hidden on a form that shows (the board's), shown again.
  const Bitmap shown = backend->WindowImage(*form);
  form->board.Hide();
  Application.ProcessMessages();
  EXPECT_NE(backend->WindowImage(*form).Pixel(board_at.x + 44, board_at.y + 64), kGreen);
  form->board.Show();
  Application.ProcessMessages();
  EXPECT_EQ(FirstDifference(backend->WindowImage(*form), shown), "");
  // A part of it painted again (the caption over it changed, the bands it covers inflated)
  // as the whole picture paints it.
  form->caption.SetCaption("Level 12");
  Application.ProcessMessages();
  const Bitmap repainted = backend->WindowImage(*form);
  EXPECT_EQ(FirstDifference(*form->board.PictureAtScale(scale), board), "");
  form->Invalidate();
  ASSERT_TRUE(form->Compose());
  EXPECT_EQ(FirstDifference(repainted, form->Frame()), "");
  // Cleared while packed, it shows no more.
  form->Hide();
  form->Show();
  form->board.ClearPictureAtScale();
  Application.ProcessMessages();
  EXPECT_NE(backend->WindowImage(*form).Pixel(board_at.x + 44, board_at.y + 64), kGreen);
}
