// SPDX-License-Identifier: GPL-3.0-or-later
// calvorin-play-headless: the whole program plays one game on the headless backend, as a
// player would: it waits for the ready screen, presses P, clicks free cells until the field
// is full and types a name into the high-score table. Made to run under a memory checker,
// so it uses the real windows, pictures, text and files, and no test framework.
//
// Exits 0 when the game ended with a full field and the name was saved; prints what it did.
// SDL_main.h: on Windows, SDL's WinMain calls this main, as the game's.
#include <SDL_main.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/board.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "records/highscores.h"
#include "records/options.h"
#include "screen/main_window.h"
#include "screen/program.h"
#include "screen/settings_window.h"

namespace {

using platform::Application;

constexpr const char* kName = "Headless";

// Lets the input just posted be handled, then virtual time pass in steps until the program
// is no longer Busy (false if it still is after max_ms).
bool WaitIdle(std::uint32_t max_ms) {
  Application.Wait(1);
  for (std::uint32_t waited = 0; Form1->Game.state.Busy; waited += 50) {
    if (waited >= max_ms) return false;
    Application.Wait(50);
  }
  return true;
}

std::vector<game::Slot> FreeCells() {
  std::vector<game::Slot> free;
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r)
      if (game::IsFieldSlot(c, r) && Form1->Game.board.At(c, r) == game::EmptyCell)
        free.push_back({c, r});
  return free;
}

int Fail(const char* what) {
  std::fprintf(stderr, "calvorin-play-headless: %s\n", what);
  return 1;
}

int Play(platform::HeadlessBackend& backend) {
  if (!WaitIdle(10000)) return Fail("start-up never ended");
  backend.KeyDown(*Form1, 'P');
  if (!WaitIdle(10000) || !Form1->Game.state.GameInProgress) return Fail("P started no game");

  std::mt19937 random(8);  // which free cell; the game seeds its own tiles from the clock
  int moves = 0;
  while (Form1->Game.state.GameInProgress) {
    const std::vector<game::Slot> free = FreeCells();
    if (free.empty()) return Fail("the field is full but the game goes on");
    if (moves > 200) return Fail("the game does not end");
    const game::Slot cell = free[random() % free.size()];
    const game::Point at = Form1->Game.board.Origin(cell.col, cell.row);
    // The first screen pixel of the cell's middle, at the scale the screen gives (1.25 on
    // 1024 x 768).
    const int x = program.OriginX + program.Scale.Edge(at.x + 30);
    const int y = program.OriginY + program.Scale.Edge(at.y + 25);
    backend.MouseDown(*Form1, x, y);
    backend.MouseUp(*Form1, x, y);
    ++moves;
    if (!WaitIdle(60000)) return Fail("a move never ended");
  }
  if (!FreeCells().empty()) return Fail("the game ended before the field was full");
  std::printf("game over after %d clicks: score %d, level %d, %llu ms of game time\n", moves,
              int(Form1->Game.state.Score), int(Form1->Game.state.Level),
              static_cast<unsigned long long>(Application.Now()));

  // An empty table takes any score: the panel asks for a name.
  Application.Wait(1000);
  if (!Form1->Edit1.Visible()) return Fail("no name was asked for");
  backend.Type(*Form1, kName);
  backend.KeyDown(*Form1, platform::VK_RETURN);
  Application.Wait(1000);
  program.highscores = records::LoadHighScores(program.ScoresDir);
  if (program.highscores.HighNames[0] != kName ||
      program.highscores.HighScores[0] != Form1->Game.state.Score)
    return Fail("the name and score are not the first entry of the saved table");
  std::printf("entered \"%s\" with %d points\n", kName, int(Form1->Game.state.Score));
  return 0;
}

int Clips(const platform::RecordingSoundDevice& sound) {
  int plays = 0;
  for (const auto& e : sound.events) plays += !e.stop;
  return plays;
}

}  // namespace

int main(int, char**) {
  // The program's files go to a private folder, never beside the build: a new one under the
  // system's temporary folder, on Linux and on Windows.
  std::filesystem::path folder;
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    std::error_code error;
    folder =
        std::filesystem::temp_directory_path(error) / ("calvorin-play-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) break;
    if (attempt == 100) return Fail("no private folder");
  }
  const std::string dir = folder.generic_string() + "/";

  // Sounds go to a recorder: the clips are looked up and started, nothing is heard.
  platform::RecordingSoundDevice sound;
  platform::SetSoundDevice(&sound);
  auto owned = std::make_unique<platform::HeadlessBackend>(platform::ScreenInfo{1024, 768, 24});
  platform::HeadlessBackend& backend = *owned;
  Application.Initialize(std::move(owned));
  Application.CreateForm(Form1);
  UseFolder(dir);
  program.options = {1, 1, 1};
  Application.CreateForm(Form2);
  Form1->Show();

  const int rc = Play(backend);
  std::printf("%d clips started\n", Clips(sound));
  Application.Shutdown();
  platform::SetSoundDevice(nullptr);
  FlushPrefs();  // the prefs' writer thread writes nothing into the folder once it is gone
  std::filesystem::remove_all(folder);
  return rc;
}
