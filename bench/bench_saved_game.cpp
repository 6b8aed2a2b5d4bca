// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping the game in progress costs: the game's thread after every move (the game put
// into its file's form and handed to the writer), and the durable write itself, which the
// writer's own thread does.
#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "ready_window.h"
#include "records/saved_game.h"
#include "screen/main_window.h"
#include "screen/saved_game.h"

using platform::Application;

namespace {

// The main window in a game of twenty moves.
void InAGame() {
  StartReadyWindow();
  program.options = {1, 1, 1};
  Form1->Game.SeedRandom(7);
  Form1->Game.StartNewGame();
  for (int move = 0; move < 20 && Form1->Game.state.GameInProgress; ++move)
    for (int c = 1; c <= game::kColumns; ++c) {
      bool placed = false;
      for (int r = 1; r <= game::kRows && !placed; ++r)
        if (Form1->Game.board.At(c, r) == game::EmptyCell) {
          const game::Point p = Form1->Game.board.Origin(c, r);
          Form1->Game.PlayerMove(p.x + 30, p.y + 25);
          placed = true;
        }
      if (placed) break;
    }
}

// What a finished move costs the game's thread: the file's text made and handed over.
void BM_SavedGameOnTheGamesThread(benchmark::State& st) {
  InAGame();
  for (auto _ : st) Form1->GameAtRest();
  Form1->GameFile.Flush();
  Application.Shutdown();
}
BENCHMARK(BM_SavedGameOnTheGamesThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The write on the writer's thread: a new file flushed to the disk and renamed over the old.
void BM_SavedGameWrittenToDisk(benchmark::State& st) {
  InAGame();
  const records::SavedGame saved = screen::SaveOf(Form1->Game);
  for (auto _ : st) {
    Form1->GameFile.Keep(saved);
    Form1->GameFile.Flush();
  }
  Application.Shutdown();
}
BENCHMARK(BM_SavedGameWrittenToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
