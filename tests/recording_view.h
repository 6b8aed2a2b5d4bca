// SPDX-License-Identifier: GPL-3.0-or-later
// A host for the rules with no window: it records what the rules ask of the screen, in
// order, and keeps a clock that only its pauses move.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"

class RecordingView : public game::View {
 public:
  struct Call {
    std::string what;  // "draw", "flash", "clip", "pause", "pump", "score", "level", ...
    int a = 0, b = 0, c = 0;
    std::string text;
  };

  void DrawCellPicture(std::uint8_t code, bool flash, int x, int y) override {
    calls.push_back({flash ? "flash" : "draw", code, x, y, {}});
  }
  void PlayClip(game::Clip clip) override {
    calls.push_back({"clip", int(clip), 0, 0, {}});
    clips.push_back(clip);
  }
  void Pause(std::uint32_t ms) override {
    calls.push_back({"pause", int(ms), 0, 0, {}});
    now += ms;
    if (during_pause) during_pause();
  }
  void ProcessMessages() override { Record("pump"); }
  void ShowScore(std::int32_t score) override {
    Record("score", score);
    shown_score = score;
  }
  void ShowLevel(std::int32_t level) override {
    Record("level", level);
    shown_level = level;
  }
  void StartPreviewScroll() override {
    Record("scroll");
    ++scrolls;
  }
  void ShowPraise(const std::string& bonus, const std::string& praise) override {
    Record("praise", 0, 0, 0, bonus + "|" + praise);
  }
  void ShowMessagePanel(int kind, const std::string& text, bool askName) override {
    Record("panel", kind, askName, 0, text);
    panel_text = text;
    panel_asks_name = askName;
    panel_shown = true;
  }
  void HideMessagePanel() override {
    Record("hide");
    panel_shown = false;
  }
  void GameAtRest() override { Record("rest"); }
  bool SoundOn() const override { return sound_on; }
  bool ShowNext() const override { return show_next; }
  std::int32_t HighScore(int place) const override { return table[std::size_t(place)]; }

  void Record(std::string what, int a = 0, int b = 0, int c = 0, std::string text = {}) {
    calls.push_back({std::move(what), a, b, c, std::move(text)});
  }

  int Count(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }

  std::vector<Call> calls;
  std::vector<game::Clip> clips;
  std::uint64_t now = 0;
  std::int32_t shown_score = -1, shown_level = -1;
  int scrolls = 0;
  std::string panel_text;
  bool panel_asks_name = false, panel_shown = false;
  // Runs inside every pause, as the event loop would run handlers there.
  std::function<void()> during_pause;

  // What the rules ask: the options and the high-score table's scores, best first.
  bool sound_on = true, show_next = true;
  std::array<std::int32_t, 5> table{};
};

// The rules on a recording host, as the main window starts them: the field reset, the
// cells' origins filled and the generator seeded.
class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A new host and a new game on it.
  void Fresh(std::uint64_t seed = 1) {
    host = RecordingView{};
    g = game::Game(host);
    g.ResetBoard();
    g.FillCellOrigin();
    g.SeedRandom(seed);
  }

  RecordingView host;
  game::Game g{host};
};
