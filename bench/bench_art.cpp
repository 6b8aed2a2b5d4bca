// SPDX-License-Identifier: GPL-3.0-or-later
// How long drawing the pictures takes at a scale, on one core: the 31 pictures of one view
// (the plain view's, without the window's icon), and each family of pictures alone. The
// argument is the scale in twentieths (20, 36 = 1.8, 72 = 3.6).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "art/catalog.h"
#include "art/raster.h"

namespace {

// The plain view's pictures: every name but the clear view's and the window's icon.
std::vector<std::string> OneView() {
  std::vector<std::string> names;
  for (const std::string& name : art::PictureNames())
    if (name.rfind("clear", 0) != 0 && name != "icon.bmp") names.push_back(name);
  return names;
}

void Draw(benchmark::State& st, const std::vector<std::string>& names) {
  const art::ScaledDrawing scale(int(st.range(0)));
  std::size_t pixels = 0;
  for (auto _ : st)
    for (const std::string& name : names) {
      const platform::Bitmap picture = art::DrawPicture(name);
      pixels += std::size_t(picture.Width()) * picture.Height();
      benchmark::DoNotOptimize(picture);
    }
  st.counters["pictures"] = double(names.size());
  st.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}

void BM_DrawOneView(benchmark::State& st) {
  Draw(st, OneView());
}
BENCHMARK(BM_DrawOneView)->Arg(20)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond);

// Each family of pictures on its own, to name what a view's time goes to.
void BM_DrawBoard(benchmark::State& st) {
  Draw(st, {"board.bmp"});
}
BENCHMARK(BM_DrawBoard)->Arg(20)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond);

void BM_DrawSettings(benchmark::State& st) {
  Draw(st, {"settings.bmp"});
}
BENCHMARK(BM_DrawSettings)->Arg(20)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond);

void BM_DrawCells(benchmark::State& st) {
  std::vector<std::string> cells = {"empty.bmp", "cursor.bmp"};
  for (int c = 1; c <= 7; ++c) {
    cells.push_back("tile" + std::to_string(c) + ".bmp");
    cells.push_back("flash" + std::to_string(c) + ".bmp");
  }
  Draw(st, cells);
}
BENCHMARK(BM_DrawCells)->Arg(20)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond);

void BM_DrawButtons(benchmark::State& st) {
  Draw(st, {"bplay.bmp", "bexit.bmp", "bhelp.bmp", "btune.bmp", "butonok.bmp", "yes.bmp",
            "nope.bmp", "close.bmp", "ring.bmp", "mark.bmp"});
}
BENCHMARK(BM_DrawButtons)->Arg(20)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond);

void BM_DrawPanelIntroDigits(benchmark::State& st) {
  Draw(st, {"mesaj.bmp", "intro.bmp", "digits.bmp"});
}
BENCHMARK(BM_DrawPanelIntroDigits)->Arg(20)->Arg(36)->Arg(72)->Unit(benchmark::kMillisecond);

}  // namespace
