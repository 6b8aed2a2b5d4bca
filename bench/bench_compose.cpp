// SPDX-License-Identifier: GPL-3.0-or-later
// How long painting takes off screen: one full frame of the main window, and the 61 empty
// cells.
#include <benchmark/benchmark.h>

#include "game/board.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "ready_window.h"
#include "screen/main_window.h"

using platform::Application;

namespace {

void BM_ComposeMainWindow(benchmark::State& st) {
  StartReadyWindow();
  for (auto _ : st) {
    Form1->Invalidate();
    benchmark::DoNotOptimize(Form1->Compose());
  }
  Application.Shutdown();
}
BENCHMARK(BM_ComposeMainWindow)->Unit(benchmark::kMicrosecond);

void BM_DrawEmptyBoard(benchmark::State& st) {
  StartReadyWindow();
  for (auto _ : st) Form1->Game.DrawEmptyBoard();
  Application.Shutdown();
}
BENCHMARK(BM_DrawEmptyBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
