// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at a scale other than 1 with its pictures drawn at that size: enlarged at
// first, then, once the drawing thread has them, the drawn ones in the frame, and at the next
// start read from the cache; at scale 1 nothing is drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "art/catalog.h"
#include "art/raster.h"
#include "main_window_app.h"
#include "media/picture_cache.h"
#include "record_files.h"
#include "screen/main_window.h"
#include "screen/settings_window.h"

using platform::Bitmap;

namespace {

using namespace std::chrono_literals;

class DrawnPictures : public MainWindowApp {
 protected:
  // A start on a screen of this size with the pictures drawn and kept in cache.
  void StartDrawing(platform::ScreenInfo s) {
    program = {};
    program.DrawPictures = true;
    program.PictureCache = cache.Dir();
    UseScreen(s);
    std::filesystem::remove(dir.Path(records::kSavedGameFile));
    platform::Application.CreateForm(Form1);
    program.ScoresDir = dir.Dir();
    Form1->Show();
  }
  records_test::TempDir cache;
};

}  // namespace

TEST_F(DrawnPictures, AtFullHdTheEnlargedPicturesGiveWayToTheDrawnOnesInOneFrame) {
  StartDrawing({1920, 1080, 24});
  ASSERT_EQ(program.Scale.n, 36);
  ASSERT_NE(Form1->Drawer, nullptr) << "asked for while the intro plays";
  // Until they are ready the intro shows enlarged.
  EXPECT_EQ(Form1->intro.PictureAtScale(program.Scale), nullptr);
  ASSERT_TRUE(Form1->Drawer->WaitReady(120s));
  EXPECT_EQ(Form1->intro.PictureAtScale(program.Scale), nullptr) << "taken by the window's timer";
  program.options = {1, 1, 1};
  RunFor(4500);  // the timer takes them, and the start-up sequence shows the field

  const art::ScaledDrawing scale(36);
  for (auto [image, file] : {std::pair{&Form1->intro, "intro.bmp"},
                             {&Form1->bplay, "bplay.bmp"},
                             {&Form1->mesaj, "mesaj.bmp"},
                             {&Form1->yes, "yes.bmp"}}) {
    const Bitmap* drawn = image->PictureAtScale(program.Scale);
    ASSERT_NE(drawn, nullptr) << file;
    const Bitmap expected = art::DrawPicture(file);
    ASSERT_EQ(drawn->Width(), expected.Width()) << file;
    for (int y = 0; y < expected.Height(); ++y)
      for (int x = 0; x < expected.Width(); ++x)
        ASSERT_EQ(drawn->Pixel(x, y), expected.Pixel(x, y)) << file << " " << x << "," << y;
  }
  // The board in the frame is the drawn one, pixel for pixel, where no cell or readout lies:
  // the LEVEL caption and the name down the edge.
  const Bitmap board = art::DrawPicture("board.bmp");
  const Bitmap& frame = Form1->Frame();
  int compared = 0;
  for (int y = art::Pixels(40); y < art::Pixels(62); ++y)
    for (int x = art::Pixels(10); x < art::Pixels(250); ++x) {
      ASSERT_EQ(frame.Pixel(x, y), board.Pixel(x, y)) << x << "," << y;
      ++compared;
    }
  EXPECT_GT(compared, 10000);
  // The cells: an empty one at the field's top, drawn at the size on the drawn board.
  const Bitmap empty = art::DrawPicture("empty.bmp");
  const game::Point p = Form1->Game.board.Origin(5, 1);
  const int cx = program.Scale.Edge(p.x) + empty.Width() / 2,
            cy = program.Scale.Edge(p.y) + empty.Height() / 2;
  EXPECT_EQ(frame.Pixel(cx, cy), empty.Pixel(empty.Width() / 2, empty.Height() / 2));
}

TEST_F(DrawnPictures, TheNextStartAtThatScaleReadsThemFromTheCache) {
  StartDrawing({1920, 1080, 24});
  ASSERT_TRUE(Form1->Drawer->WaitReady(120s));
  EXPECT_EQ(Form1->Drawer->Drawn(), 1);
  const std::string file = media::CacheFile(cache.Dir(), 36, platform::CatalogLanguage(), "plain");
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto written = std::filesystem::last_write_time(file);
  platform::Application.Shutdown();

  StartDrawing({1920, 1080, 24});
  ASSERT_TRUE(Form1->Drawer->WaitReady(120s));
  EXPECT_EQ(Form1->Drawer->Drawn(), 0);
  EXPECT_EQ(Form1->Drawer->Read(), 1);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  RunFor(300);
  EXPECT_NE(Form1->intro.PictureAtScale(program.Scale), nullptr);
}

TEST_F(DrawnPictures, AtScaleOneNothingIsDrawn) {
  StartDrawing({800, 600, 24});
  ASSERT_TRUE(program.Scale.IsOne());
  EXPECT_EQ(Form1->Drawer, nullptr);
  EXPECT_TRUE(cache.Entries().empty());
}

TEST_F(DrawnPictures, TheReadoutsAndThePreviewAreDrawnWithTheDrawnGlyphsAndTiles) {
  StartDrawing({1920, 1080, 24});
  ASSERT_TRUE(Form1->Drawer->WaitReady(120s));
  program.options = {1, 1, 1};
  RunFor(4500);
  const art::ScaledDrawing scale(36);
  const Bitmap strip = art::DrawPicture("digits.bmp");
  // Every slot: glyph d in the strip's columns of 13 d .. 13 d + 13 at the scale, on black,
  // in the slot's own columns.
  Form1->ShowScore(1234567890);
  const Bitmap* score = Form1->scorul.PictureAtScale(program.Scale);
  ASSERT_NE(score, nullptr);
  ASSERT_EQ(score->Width(), Form1->ScaledX(Form1->scorul, 130));
  const int digits[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  for (int slot = 0; slot < 10; ++slot) {
    const int x0 = Form1->ScaledX(Form1->scorul, 13 * slot);
    const int g0 = art::Pixels(13 * digits[slot]);
    for (int y = 0; y < score->Height(); ++y)
      for (int i = 0; i < art::Pixels(12); ++i) {
        const platform::Color glyph = strip.Pixel(g0 + i, y);
        ASSERT_EQ(score->Pixel(x0 + i, y), glyph) << "slot " << slot << " " << i << "," << y;
      }
  }
  // The preview's current piece, at the bottom slot, drawn at the size.
  const Bitmap* preview = Form1->next3.PictureAtScale(program.Scale);
  ASSERT_NE(preview, nullptr);
  const Bitmap tile = art::DrawPicture(Form1->CellFile(Form1->Game.queue.CurrentPiece, false));
  const int top = Form1->ScaledY(Form1->next3, 160);
  EXPECT_EQ(preview->Pixel(tile.Width() / 2, top + tile.Height() / 2),
            tile.Pixel(tile.Width() / 2, tile.Height() / 2));
}

TEST_F(DrawnPictures, TheSettingsWindowShowsItsPicturesDrawnAtTheScale) {
  StartDrawing({1920, 1080, 24});
  platform::Application.CreateForm(Form2);
  ASSERT_TRUE(Form1->Drawer->WaitReady(120s));
  program.options = {1, 1, 1};
  RunFor(4500);
  Form2->Show();
  const art::ScaledDrawing scale(36);
  for (auto [image, file] : {std::pair{&Form2->Image1, "settings.bmp"},
                             {&Form2->Image2, "close.bmp"},
                             {&Form2->Image4, "mark.bmp"}}) {
    const Bitmap* drawn = image->PictureAtScale(program.Scale);
    ASSERT_NE(drawn, nullptr) << file;
    const Bitmap expected = art::DrawPicture(file);
    ASSERT_EQ(drawn->Width(), expected.Width()) << file;
    ASSERT_EQ(drawn->Height(), expected.Height()) << file;
    EXPECT_EQ(drawn->Pixel(expected.Width() / 2, expected.Height() / 3),
              expected.Pixel(expected.Width() / 2, expected.Height() / 3))
        << file;
  }
}
