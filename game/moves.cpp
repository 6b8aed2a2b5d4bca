// SPDX-License-Identifier: GPL-3.0-or-later
// The course of a game: the player's move and the computer's answer, levels, bonuses,
// the start, the end and the abort.
#include <iterator>

#include "game/game.h"
#include "game/view.h"

namespace game {

namespace {

// A level is passed when the placed pieces are strictly more than its threshold.
constexpr std::int32_t kLevelThresholds[] = {10, 25, 45, 70, 100, 135, 175, 220, 270};

struct BonusRow {
  std::int32_t min_cleared;
  std::int32_t points;
  const char* bonus;   // caption of `bonus`
  const char* praise;  // caption of `cebun`
  Clip clip;
  std::uint32_t wait;  // after the clip, with sound on only
};

// Best row first: the first whose minimum is reached pays.
// TRANSLATORS: the praise under the preview strip after a large clear, 13-pixel bold,
// at most 137 pixels wide; the game's fit check measures it.
constexpr BonusRow kBonusTable[] = {
    {10, 50, "+ 50", N_("Excellent!"), Clip::excellent, 730},
    {7, 25, "+ 25", N_("Good job!"), Clip::goodjob, 730},
    {4, 15, "+ 15", N_("Not bad!"), Clip::notbad, 800},
};

}  // namespace

void Game::FindAndClearLines() {
  FindLines();
  ClearMarked();
}

void Game::AwardBonus(std::int32_t cleared) {
  for (const BonusRow& row : kBonusTable) {
    if (cleared < row.min_cleared) continue;
    state.Score += row.points;
    view_->ShowPraise(row.bonus, row.praise);
    if (view_->SoundOn()) {
      view_->PlayClip(row.clip);
      view_->Pause(row.wait);
    }
    return;
  }
}

// The field is full: the game is over, announced once Busy is released.
void Game::EndGame() {
  view_->Pause(10);
  state.Busy = false;
  state.GameInProgress = false;
  view_->GameAtRest();
  AnnounceGameOver();
}

std::int32_t BonusFor(std::int32_t cleared) {
  for (const BonusRow& row : kBonusTable)
    if (cleared >= row.min_cleared) return row.points;
  return 0;
}

std::int32_t LevelFor(std::int32_t player_moves) {
  std::int32_t level = 1;
  for (std::int32_t i = 0; i < std::int32_t(std::size(kLevelThresholds)); ++i)
    if (player_moves > kLevelThresholds[i]) level = i + 2;
  return level;
}

void Game::PlayerMove(int X, int Y) {
  // The message panel is no guard here: the board takes moves under an open question.
  if (state.Busy || BoardFull() || !state.GameInProgress) return;
  state.Busy = true;
  const std::optional<Slot> cell = FreeCellAt(X, Y);
  if (!cell) {
    state.Busy = false;
    return;
  }

  const Point p = board.Origin(cell->col, cell->row);
  view_->DrawCellPicture(queue.CurrentPiece, false, p.x, p.y);
  if (view_->SoundOn()) view_->PlayClip(Clip::click2);
  board.At(cell->col, cell->row) = queue.CurrentPiece;

  ++state.PlayerMoves;
  state.Level = LevelFor(state.PlayerMoves);
  view_->ShowLevel(state.Level);
  view_->ProcessMessages();
  view_->Pause(100);

  FindAndClearLines();
  const std::int32_t cleared = state.ClearedCount;
  AwardBonus(cleared);
  if (!view_->ShowNext()) state.Score += 2;
  view_->ShowScore(state.Score);
  view_->ProcessMessages();

  AdvancePieceQueue();
  view_->StartPreviewScroll();

  if (BoardFull()) {
    EndGame();
    return;
  }
  if (cleared > 0) {  // the computer answers only a move that removed nothing
    view_->GameAtRest();
    view_->Pause(10);
    state.Busy = false;
    return;
  }

  // The level just reached sets the size and colours of the computer's batch.
  view_->Pause(100);
  AddComputerTiles();
  view_->Pause(100);
  FindAndClearLines();
  view_->ShowScore(state.Score);
  view_->ProcessMessages();

  if (BoardFull()) {
    EndGame();
    return;
  }
  view_->GameAtRest();
  state.Busy = false;
}

void Game::StartNewGame() {
  ResetBoard();
  state.PlayerMoves = 0;
  state.Score = 0;
  state.Level = 1;
  state.GameInProgress = true;
  state.Busy = true;
  view_->ShowScore(state.Score);
  view_->ShowLevel(state.Level);
  DrawEmptyBoard();
  view_->ProcessMessages();

  AddComputerTiles();
  view_->Pause(100);
  FindAndClearLines();
  view_->ShowScore(state.Score);
  view_->ProcessMessages();
  view_->GameAtRest();
  state.Busy = false;
}

void Game::AbortGame() {
  state.GameInProgress = false;
  view_->GameAtRest();
  // Busy through the pause: a quick second Enter must not start a new game inside it.
  state.Busy = true;
  view_->HideMessagePanel();
  view_->Pause(100);
  state.Busy = false;
  AnnounceGameOver();
}

// TRANSLATORS: the message panel's texts are one line of 11-pixel bold, at most 281 pixels
// wide; the game's fit check measures them. "Play" is the round button with the triangle.
void Game::AnnounceGameOver() {
  if (state.Score < view_->HighScore(4) || state.Score <= 0)
    view_->ShowMessagePanel(1, N_("Game Over. Press Play to start a new one."), false);
  else if (state.Score >= view_->HighScore(0))
    view_->ShowMessagePanel(1, N_("Game Over. New Highscore! Your name?"), true);
  else
    view_->ShowMessagePanel(1, N_("Game Over. Good Score! Your name?"), true);
}

}  // namespace game
