// SPDX-License-Identifier: GPL-3.0-or-later
// How long a change takes to reach a real window: composed, copied into the window and sent
// to the X server, which has drawn it when the call returns. Needs a display; `make bench`
// starts a private one with a 1920 x 1080 and a 3840 x 2160 screen and runs these on each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/application.h"
#include "platform/sdl.h"
#include "ready_window.h"
#include "screen/main_window.h"

using platform::Application;

namespace {

platform::Backend* window_backend = nullptr;

// The main window on the real display after its start-up, made once for all of these.
bool MainWindowOnDisplay(benchmark::State& st) {
  if (window_backend && Application.HasBackend() && &Application.backend() == window_backend)
    return true;
  std::string error;
  auto backend = platform::CreateSdlBackend(error);
  if (!backend) {
    st.SkipWithError(("no display: " + error).c_str());
    return false;
  }
  window_backend = backend.get();
  program = {};
  Application.Initialize(std::move(backend));
  Application.CreateForm(Form1);
  program.ScoresDir = BenchDir();  // no kept game of an earlier run shows
  Form1->Show();
  Application.Wait(4600);  // the start-up sequence, in real time
  return true;
}

long long PresentedPixels() {
  long long n = 0;
  for (const platform::Rect& r : Form1->Updated()) n += (long long)r.w * r.h;
  return n;
}

// One frame of the preview scroll: the strip filled black and four tiles drawn over it.
void PreviewFrame(benchmark::State& st) {
  if (!MainWindowOnDisplay(st)) return;
  platform::Bitmap& strip = Form1->next3.Canvas();
  int offset = 1;
  for (auto _ : st) {
    strip.FillRect({0, 0, 60, 212}, platform::Rgb(0x000000));
    for (int k = 0; k < 4; ++k)
      strip.Draw(0, offset - 80 + 80 * k, Form1->TilePicture(std::uint8_t(k + 1))->Picture());
    offset = offset >= 81 ? 1 : offset + 4;
    Application.ProcessMessages();
  }
  st.counters["presented_px"] = double(PresentedPixels());
}

// One cell of the field drawn over: a 60 x 51 tile onto the 800 x 600 board picture.
void OneCell(benchmark::State& st) {
  if (!MainWindowOnDisplay(st)) return;
  platform::Bitmap& board = Form1->Image1.Canvas();
  int i = 0;
  for (auto _ : st) {
    board.Draw(234 + 51 * (i % 9), 44 + 29 * (i % 15),
               Form1->TilePicture(std::uint8_t(1 + i % 7))->Picture());
    ++i;
    Application.ProcessMessages();
  }
  st.counters["presented_px"] = double(PresentedPixels());
}

// The whole window, as an expose asks: what every change cost before.
void WholeWindow(benchmark::State& st) {
  if (!MainWindowOnDisplay(st)) return;
  for (auto _ : st) {
    Form1->Invalidate();
    Application.ProcessMessages();
  }
  st.counters["presented_px"] = double(PresentedPixels());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The screen's size names the window benchmarks; without a display they are left out.
  std::string error;
  if (auto probe = platform::CreateSdlBackend(error)) {
    const platform::ScreenInfo s = probe->Screen();
    probe.reset();
    const std::string size = "/" + std::to_string(s.width) + "x" + std::to_string(s.height);
    for (auto [name, fn] :
         {std::pair{"Window_PreviewFrame", &PreviewFrame}, std::pair{"Window_OneCell", &OneCell},
          std::pair{"Window_WholeWindow", &WholeWindow}})
      benchmark::RegisterBenchmark((name + size).c_str(), fn)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  } else {
    std::fprintf(stderr, "window benchmarks left out: %s\n", error.c_str());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application.Shutdown();
  return 0;
}
