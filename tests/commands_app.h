// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for the commands of both windows: the main window at its ready screen and the
// settings screen, both on the headless backend, with the program's folder moved to a
// private one and the browser replaced by a recorder.
#pragma once

#include <string>
#include <vector>

#include "game/board.h"
#include "main_window_app.h"
#include "media/assets.h"
#include "record_files.h"
#include "records/highscores.h"
#include "records/options.h"
#include "records/prefs.h"
#include "records/saved_game.h"
#include "screen/settings_window.h"

class CommandsApp : public MainWindowApp {
 protected:
  void SetUp() override {
    MainWindowApp::SetUp();
    Fresh();
  }

  // A new run of the program, ready for input, with these options in force. The files a
  // run before it left go, unless they are kept for this run to read.
  void Fresh(records::OptionFlags flags = {1, 1, 1}, bool keep_files = false) {
    // The run before ends first: its last writes are done before its files go.
    platform::Application.Shutdown();
    FlushPrefs();
    if (!keep_files)
      for (const char* name : {records::kOptionsFile, records::kHighScoreFile, records::kPrefsFile,
                               records::kSavedGameFile})
        std::filesystem::remove(dir.Path(name));
    program.highscores = {};
    StartReady(flags);
    // Everything the program writes goes to the private folder, never beside the tests.
    UseFolder(dir.Dir());
    // The preferences as the run would have read them there.
    program.prefs = records::LoadPrefs(dir.Dir());
    Form1->ApplyClearView();
    platform::Application.CreateForm(Form2);
    program.Spawn = [this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return browser_starts || argv[0] != "x-www-browser";
    };
    spawned.clear();
    sound.events.clear();
  }

  // ---- input, as the window system delivers it ----

  // The middle of a control in its window's client coordinates.
  static int MidX(const platform::TControl& c) { return c.Left() + c.Width() / 2; }
  static int MidY(const platform::TControl& c) { return c.Top() + c.Height() / 2; }

  void Press(const platform::TControl& c, platform::MouseButton b = platform::MouseButton::Left) {
    backend->MouseDown(c.Owner(), MidX(c), MidY(c), b);
  }
  void ReleaseAt(platform::TForm& form, int x, int y,
                 platform::MouseButton b = platform::MouseButton::Left) {
    backend->MouseUp(form, x, y, b);
  }
  void Release(const platform::TControl& c, platform::MouseButton b = platform::MouseButton::Left) {
    ReleaseAt(c.Owner(), MidX(c), MidY(c), b);
  }
  // A click where a player clicks: press and release over the control.
  void Click(const platform::TControl& c, platform::MouseButton b = platform::MouseButton::Left) {
    Press(c, b);
    Release(c, b);
  }
  void Key(int key, bool repeat = false) { backend->KeyDown(*Form1, key, 0, repeat); }
  // A click in the middle of a cell of the field.
  void ClickCell(int col, int row) {
    const game::Point p = Form1->Game.board.Origin(col, row);
    backend->MouseDown(*Form1, program.OriginX + p.x + 30, program.OriginY + p.y + 25);
    backend->MouseUp(*Form1, program.OriginX + p.x + 30, program.OriginY + p.y + 25);
  }
  // Long enough for any sequence the input started to play out.
  void Settle() { RunFor(5000); }

  // ---- the state of the game ----

  // A game in progress, started as a player starts one, then the field filled so that no
  // line can form, with one cell left free.
  void GameWithOneFreeCell(game::Slot free_cell) {
    Key('P');
    Settle();
    ASSERT_TRUE(Form1->Game.state.GameInProgress);
    for (int c = 1; c <= game::kColumns; ++c)
      for (int r = 1; r <= game::kRows; ++r)
        if (game::IsFieldSlot(c, r)) Form1->Game.board.At(c, r) = std::uint8_t(r % 3 + 1);
    Form1->Game.board.At(free_cell.col, free_cell.row) = game::EmptyCell;
  }

  bool PanelShown() const { return Form1->mesaj.Visible(); }
  std::string PanelText() const { return Form1->Label1.Caption(); }

  int Plays(const char* clip) const { return MainWindowApp::Plays(media::Asset(clip)); }
  int AllPlays() const {
    int n = 0;
    for (const auto& e : sound.events) n += !e.stop;
    return n;
  }

  // The files as they are once the preferences handed to their writer are written.
  std::string File(const char* name) const {
    FlushPrefs();
    return records_test::ReadAll(dir.Path(name));
  }
  bool FileExists(const char* name) const {
    FlushPrefs();
    return std::filesystem::exists(dir.Path(name));
  }
  void WriteFile(const char* name, const std::string& bytes) {
    records_test::WriteAll(dir.Path(name), bytes);
  }
  static std::string OptionBytes(records::OptionFlags f) {
    return {char(f.SoundOn), char(f.ShowNext), char(f.Animate)};
  }

  std::vector<std::vector<std::string>> spawned;  // every program the game tried to start
  bool browser_starts = true;
};
