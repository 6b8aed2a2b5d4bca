// How long painting takes off screen: one full frame of the main window, and the 61 empty
// cells.
#include <benchmark/benchmark.h>

#include "game/board.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "screen/unit1.h"

using platform::Application;

namespace {

// The main window after start-up, on a 1024 x 768 screen.
void StartGame() {
  screen = {};
  game::state = {};
  game::board = {};
  Application.Initialize(std::make_unique<platform::HeadlessBackend>());
  Application.CreateForm(Form1);
  Form1->Show();
  Application.Wait(4600);
}

void BM_ComposeMainWindow(benchmark::State& st) {
  StartGame();
  for (auto _ : st) {
    Form1->Invalidate();
    benchmark::DoNotOptimize(Form1->Compose());
  }
  Application.Shutdown();
}
BENCHMARK(BM_ComposeMainWindow)->Unit(benchmark::kMicrosecond);

void BM_DrawEmptyBoard(benchmark::State& st) {
  StartGame();
  for (auto _ : st) game::DrawEmptyBoard();
  Application.Shutdown();
}
BENCHMARK(BM_DrawEmptyBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
