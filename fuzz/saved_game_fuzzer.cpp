// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the saved game's loader takes any bytes. A game it accepts saves back to the
// same text, goes into the rules and comes out the same, and a game between moves plays on
// without a hang or a fault; one it refuses says why. The same bytes also make a game of their own,
// which must come back from its file unchanged or be refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game.h"
#include "records/saved_game.h"
#include "screen/saved_game.h"

namespace {

// The rules' host with no screen: pauses take no time.
class NullView : public game::HeadlessView {
 public:
  bool SoundOn() const override { return true; }
  bool ShowNext() const override { return false; }
  std::int32_t HighScore(int) const override { return 0; }
};

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A game the loader took: its text again, the rules' view of it, and a few moves from it.
void CheckAccepted(const records::SavedGame& saved) {
  const std::string text = records::FormatSavedGame(saved);
  const auto again = records::ParseSavedGame(Bytes(text));
  if (!again || !(*again == saved)) std::abort();

  NullView view;
  game::Game g(view);
  g.FillCellOrigin();
  g.state.Busy = false;
  std::string why;
  if (!screen::ResumeGame(g, saved, &why)) {
    if (why.empty()) std::abort();
    return;
  }
  // The rules hold the game; what waits beside it (a name, the scores, the mark of their
  // filing) is the window's.
  records::SavedGame game_alone = saved;
  if (game_alone.ending == records::Ending::Named) game_alone.ending = records::Ending::Over;
  game_alone.PanelName.clear();
  game_alone.Waiting.clear();
  game_alone.Filed.reset();
  if (!(screen::SaveOf(g) == game_alone)) std::abort();
  // Three moves on the first free cells: the computer's tiles come from the kept generator.
  for (int move = 0; move < 3 && g.state.GameInProgress; ++move) {
    const std::int32_t moves = g.state.PlayerMoves;
    for (int c = 1; c <= game::kColumns && moves == g.state.PlayerMoves; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (g.board.At(c, r) == game::EmptyCell) {
          const game::Point p = g.board.Origin(c, r);
          g.PlayerMove(p.x + 30, p.y + 25);
          break;
        }
    if (g.state.PlayerMoves != moves + 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  if (const auto saved = records::ParseSavedGame({data, size}, &why)) {
    if (size > records::kMaxSavedGameBytes) std::abort();
    CheckAccepted(*saved);
  } else if (why.empty()) {
    std::abort();
  }

  // Any values at all: the file either brings them back as they were or refuses them.
  FuzzedDataProvider input(data, size);
  records::SavedGame made;
  for (std::uint8_t& cell : made.Cells) cell = input.ConsumeIntegral<std::uint8_t>();
  made.CurrentPiece = input.ConsumeIntegral<std::uint8_t>();
  made.NextPiece = input.ConsumeIntegral<std::uint8_t>();
  made.ThirdPiece = input.ConsumeIntegral<std::uint8_t>();
  made.PlacedPiece = input.ConsumeIntegral<std::uint8_t>();
  made.Score = input.ConsumeIntegral<std::int32_t>();
  made.Level = input.ConsumeIntegral<std::int32_t>();
  made.PlayerMoves = input.ConsumeIntegral<std::int32_t>();
  made.GeneratorPosition = input.ConsumeIntegral<std::uint32_t>();
  for (std::uint64_t& word : made.GeneratorWords) word = input.ConsumeIntegral<std::uint64_t>();
  // How it stands, the name its panel waits with and the scores waiting: any bytes, names
  // the loader must refuse among them.
  made.ending = records::Ending(input.ConsumeIntegralInRange<int>(0, 2));
  if (made.ending == records::Ending::Named) made.PanelName = input.ConsumeRandomLengthString(14);
  const int waiting = input.ConsumeIntegralInRange<int>(0, 70);
  for (int i = 0; i < waiting && input.remaining_bytes() > 0; ++i) {
    const std::int32_t score = input.ConsumeIntegral<std::int32_t>();
    made.Waiting.push_back({score, input.ConsumeRandomLengthString(14)});
  }
  if (input.ConsumeBool()) made.Filed = input.ConsumeIntegral<std::uint32_t>();
  const std::string text = records::FormatSavedGame(made);
  if (const auto back = records::ParseSavedGame(Bytes(text))) {
    if (!(*back == made)) std::abort();
    CheckAccepted(*back);
  }
  return 0;
}
