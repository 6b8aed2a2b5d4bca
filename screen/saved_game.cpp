// A game in progress into its file's form and back.
#include "screen/saved_game.h"

#include <algorithm>

#include "records/words.h"

namespace screen {

namespace {

// Calls f(col, row) for each cell of the field in the file's order: column by column, top
// to bottom.
template <typename F>
void ForEachCell(F f) {
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r)
      if (game::IsFieldSlot(c, r)) f(c, r);
}

// Counts with the same bounds and test as ForEachCell, at compile time, so the assertion below can
// compare the two layouts.
constexpr std::size_t FieldCells() {
  std::size_t n = 0;
  // IsFieldSlot adds 1 for a field cell and 0 for any other slot.
  for (int c = 1; c <= game::kColumns; ++c)
    for (int r = 1; r <= game::kRows; ++r) n += game::IsFieldSlot(c, r);
  return n;
}
static_assert(FieldCells() == records::kSavedCells, "the file holds every cell of the field");

}  // namespace

records::SavedGame SaveOf(const game::Game& g) {
  records::SavedGame saved;
  std::size_t i = 0;
  // The index i moves on only at field cells, so a cell's place in Cells is its rank in the
  // visiting order; ResumeGame must walk the same way.
  ForEachCell([&](int c, int r) {
    const std::uint8_t code = g.board.At(c, r);
    saved.Cells[i++] = code == game::EmptyCell ? records::kFreeCell : code;
  });
  saved.CurrentPiece = g.queue.CurrentPiece;
  saved.NextPiece = g.queue.NextPiece;
  saved.ThirdPiece = g.queue.ThirdPiece;
  saved.PlacedPiece = g.queue.PlacedPiece;
  saved.Score = g.state.Score;
  saved.Level = g.state.Level;
  saved.PlayerMoves = g.state.PlayerMoves;
  const game::GeneratorState generator = g.Generator();
  saved.GeneratorPosition = generator.position;
  std::copy(generator.words.begin(), generator.words.end(), saved.GeneratorWords.begin());
  return saved;
}

bool ResumeGame(game::Game& g, const records::SavedGame& saved, std::string* why) {
  // Gives the reason when the caller wants one, and returns false so that a check can refuse in
  // one statement.
  const auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (saved.Level != game::LevelFor(saved.PlayerMoves))
    return refuse(N_("its level is not the one its pieces reach"));
  game::GeneratorState generator;
  generator.position = saved.GeneratorPosition;
  std::copy(saved.GeneratorWords.begin(), saved.GeneratorWords.end(), generator.words.begin());
  // The last check that can refuse: the board, queue and values of g are replaced only after it.
  if (!g.SetGenerator(generator)) return refuse(N_("the generator cannot be in its state"));

  // The loop below writes field cells alone; slots outside the field keep what the reset gives
  // them.
  g.ResetBoard();
  std::size_t i = 0;
  ForEachCell([&](int c, int r) {
    const std::uint8_t code = saved.Cells[i++];
    g.board.At(c, r) = code == records::kFreeCell ? game::EmptyCell : code;
  });
  // Filled by position, so the order here must match the queue's own.
  g.queue = {saved.CurrentPiece, saved.NextPiece, saved.ThirdPiece, saved.PlacedPiece};
  g.state.Score = saved.Score;
  g.state.Level = saved.Level;
  g.state.PlayerMoves = saved.PlayerMoves;
  g.state.ClearedCount = 0;
  g.state.GameInProgress = true;
  return true;
}

}  // namespace screen
