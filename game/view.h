// SPDX-License-Identifier: GPL-3.0-or-later
// How the rules reach the screen: the one host interface the main window implements.
//
// The rules never see a window, a clock or the event loop. They draw cells, play clips,
// show readouts and ask the host to pause; the host keeps its event loop running inside
// every pause, so timers and input go on while a move waits.
#pragma once

#include <cstdint>
#include <string>

// Marks an English text for the translators' catalog: the rules hand it on in English and the
// screen shows it in the player's language.
#ifndef N_
#define N_(english) english
#endif

namespace game {

// The thirteen clips of the game, by their component names.
enum class Clip {
  welcome,
  byebye,
  click,
  click2,
  mesa,
  animare,
  disa,
  notbad,
  goodjob,
  excellent,
  h3,
  h4,
  h5,
};

class View {
 public:
  virtual ~View() = default;

  // Draws the picture of a cell code onto the board picture, its top-left corner at (x, y),
  // leaving out the picture's transparent colour: the tile of a colour 1..7 (its highlight
  // when flash is set), or the empty-cell picture for EmptyCell. Other codes draw nothing.
  virtual void DrawCellPicture(std::uint8_t code, bool flash, int x, int y) = 0;
  // Starts a clip in the background, cutting off whatever sounds. The caller tests SoundOn().
  virtual void PlayClip(Clip clip) = 0;
  // Waits ms milliseconds while the window goes on handling its messages (`delay`).
  virtual void Pause(std::uint32_t ms) = 0;
  // Lets the pending window messages be handled once.
  virtual void ProcessMessages() = 0;
  // The readouts: the score centred in ten digits, the level in two.
  virtual void ShowScore(std::int32_t score) = 0;
  virtual void ShowLevel(std::int32_t level) = 0;
  // Scrolls the preview strip after the queue has moved on.
  virtual void StartPreviewScroll() = 0;
  // Shows the bonus and praise labels; they vanish at the next tick of their timer. The
  // texts, as the panel's below, are English: the screen translates them.
  virtual void ShowPraise(const std::string& bonus, const std::string& praise) = 0;
  // The message panel: kind 1 is a notice with OK, any other a question with Yes and No;
  // askName adds the focused name field.
  virtual void ShowMessagePanel(int kind, const std::string& text, bool askName) = 0;
  virtual void HideMessagePanel() = 0;
  // The game has come to rest: the start of a game or a move has played out (the player's
  // tile, the lines cleared and the computer's tiles), or the game has just ended
  // (GameInProgress clear). What the host keeps of a game in progress is brought up to date
  // here.
  virtual void GameAtRest() {}

  // What the rules ask of the host: the sound and preview options, and the high-score
  // table's score at a place (0 the best, 4 the fifth).
  virtual bool SoundOn() const = 0;
  virtual bool ShowNext() const = 0;
  virtual std::int32_t HighScore(int place) const = 0;
};

// A host with no screen (a move played out after the display went away, a fuzzer): it draws,
// plays and waits for nothing; what it answers to the rules is its own.
class HeadlessView : public View {
 public:
  void DrawCellPicture(std::uint8_t, bool, int, int) override {}
  void PlayClip(Clip) override {}
  void Pause(std::uint32_t) override {}
  void ProcessMessages() override {}
  void ShowScore(std::int32_t) override {}
  void ShowLevel(std::int32_t) override {}
  void StartPreviewScroll() override {}
  void ShowPraise(const std::string&, const std::string&) override {}
  void ShowMessagePanel(int, const std::string&, bool) override {}
  void HideMessagePanel() override {}
};

}  // namespace game
