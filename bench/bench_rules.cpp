// SPDX-License-Identifier: GPL-3.0-or-later
// What the rules and the readouts cost off screen: a readout, a line search on a full field,
// one cell and one preview frame composed, and a whole move on the virtual clock.
#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "platform/headless.h"
#include "ready_window.h"
#include "records/options.h"
#include "screen/main_window.h"

using platform::Application;

namespace {

// The main window at its ready screen, all options on, the generator seeded.
void Ready() {
  StartReadyWindow();
  program.options = {1, 1, 1};
  Form1->Game.SeedRandom(7);
}

void BM_nr(benchmark::State& st) {
  Ready();
  std::int32_t n = 0;
  for (auto _ : st) Form1->nr(n++ % 100000, Form1->scorul, 10);
  Application.Shutdown();
}
BENCHMARK(BM_nr)->Unit(benchmark::kMicrosecond);

void BM_FindLinesFullBoard(benchmark::State& st) {
  Ready();
  Form1->Game.ResetBoard();
  // Every cell a tile, wild tiles among them, so every colour's walk runs.
  int i = 0;
  for (std::uint8_t& code : Form1->Game.board.Board)
    if (code == game::EmptyCell) code = std::uint8_t(i++ % 7 + 1);
  for (auto _ : st) {
    Form1->Game.FindLines();
    benchmark::DoNotOptimize(Form1->Game.board.MarkGrid.data());
  }
  Application.Shutdown();
}
BENCHMARK(BM_FindLinesFullBoard)->Unit(benchmark::kMicrosecond);

// One tile drawn on the board picture, then the window composed: what a move costs per cell.
void BM_OneCellComposed(benchmark::State& st) {
  Ready();
  const game::Point p = Form1->Game.board.Origin(5, 9);
  std::uint8_t colour = 1;
  for (auto _ : st) {
    Form1->DrawCellPicture(colour, false, p.x, p.y);
    colour = std::uint8_t(colour % 7 + 1);
    benchmark::DoNotOptimize(Form1->Compose());
  }
  Application.Shutdown();
}
BENCHMARK(BM_OneCellComposed)->Unit(benchmark::kMicrosecond);

// One frame of the preview scroll, then the window composed.
void BM_PreviewFrameComposed(benchmark::State& st) {
  Ready();
  for (auto _ : st) {
    Form1->ScrollOffset = 41;
    Form1->Timer2Timer();
    benchmark::DoNotOptimize(Form1->Compose());
  }
  Application.Shutdown();
}
BENCHMARK(BM_PreviewFrameComposed)->Unit(benchmark::kMicrosecond);

// A whole move of a game, its pauses run on the virtual clock: the processor time the game
// spends on a move, the preview's 21 frames, the flashes and the computer's tiles included.
void BM_WholeMove(benchmark::State& st) {
  Ready();
  Form1->Game.StartNewGame();
  for (auto _ : st) {
    if (!Form1->Game.state.GameInProgress) {
      st.PauseTiming();
      Form1->HideMessagePanel();
      Form1->Game.StartNewGame();
      st.ResumeTiming();
    }
    for (int c = 1; c <= game::kColumns; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (Form1->Game.board.At(c, r) == game::EmptyCell) {
          const game::Point p = Form1->Game.board.Origin(c, r);
          Form1->Game.PlayerMove(p.x + 30, p.y + 25);
          c = game::kColumns + 1;
          break;
        }
    Application.Wait(300);  // the scroll and the praise labels finish
  }
  Application.Shutdown();
}
BENCHMARK(BM_WholeMove)->Unit(benchmark::kMicrosecond);

}  // namespace
