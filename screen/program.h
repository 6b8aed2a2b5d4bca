// SPDX-License-Identifier: GPL-3.0-or-later
// What both windows share, one program-wide instance: where the program keeps its files,
// where the play area lies, the options and the high-score table, and how a browser starts.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/browser.h"
#include "platform/scale.h"
#include "records/highscores.h"
#include "records/options.h"
#include "records/prefs.h"

// How the main window starts: as the player left it, or as the command line says.
enum class StartMode { Remembered, Windowed, FullScreen };

struct ProgramState {
  std::string ProgramDir;                 // the executable's folder, with a trailing separator
  std::string OptionsDir;                 // where calvorin.ini lives, with a trailing separator
  std::string ScoresDir;                  // where caltop.txt lives, with a trailing separator
  std::string HelpPage;                   // the help page's path
  std::int32_t OriginX = 0, OriginY = 0;  // window position of the play area's top-left
  // The play area is drawn at Scale (platform/scale.h: in twentieths, 1.8 is 36);
  // RequestedScale is the player's choice, --scale N or CALVORIN_SCALE=N, if any.
  platform::Scale Scale;
  std::optional<platform::Scale> RequestedScale;
  StartMode RequestedMode = StartMode::Remembered;  // --window or --fullscreen
  // The choice of scale did not fit at the last layout, and that was said.
  bool ScaleFallbackSaid = false;
  // At a scale other than 1 the pictures are drawn at that size on a thread of their own,
  // the 1x ones smoothly enlarged meanwhile, and kept in PictureCache (empty: none). The
  // program draws them; a test that wants them drawn says so.
  bool DrawPictures = false;
  std::string PictureCache;
  // The picture of that file drawn at the scale, while the main window shows them, for the
  // settings window: to look at (null when there is none), or handed over.
  std::function<const platform::Bitmap*(const std::string& file)> DrawnPicture;
  std::function<std::optional<platform::Bitmap>(const std::string& file)> TakeDrawnPicture;
  records::OptionFlags options;              // all off until the main window reads the file
  records::Prefs prefs;                      // beside the options, in their own file
  records::HighScoreTable highscores;        // as shown: the file's, with UnsavedScores
  records::HighScoreTable StoredHighScores;  // as last read from the file or saved to it
  // Finished games whose save failed: entered again at every later save or reread, so that
  // no reread drops them, until a save succeeds.
  std::vector<records::HighScoreEntry> UnsavedScores;
  // The last save found another copy holding the records' lock: it is tried again soon.
  bool ScoresWaitForLock = false;
  // The last save failed otherwise (the file held by another program, the folder gone, the
  // disk full): it is tried again now and then until it goes through.
  bool ScoresSaveFailed = false;
  bool WaitSaid = false;     // the wait was said on stderr, once until a save succeeds
  bool FailureSaid = false;  // and the failure, once until a save succeeds
  platform::Spawner Spawn = platform::SpawnDetached;  // tests put a recorder here
  // Called under SavingLock with the CRC-32 of the table's new file just before it replaces
  // the old one with UnsavedScores in it: the main window marks them in the game's file as
  // being filed, so that a crash in between files them once. The main window sets it.
  std::function<void(std::uint32_t crc)> MarkScoresFiled;
  // Tests look at the files at each step of filing: "marked", just before the table's file
  // is replaced, and "replaced", before the game's file changes.
  std::function<void(const char* step)> FilingStep;
  // What the windows do when the clear view switches; the main window sets it.
  std::function<void()> ClearViewChanged;
};

extern ProgramState program;

inline constexpr int kPlayWidth = 800, kPlayHeight = 600;

// The largest scale at which the play area fits width x height, in steps of 1/20, never
// below 1.
platform::Scale FittingScale(int width, int height);
// The scale for a window of width x height: the player's choice when the play area fits at
// it, else the largest at which it fits (FittingScale). A choice that does not fit is said
// in one line on stderr when it stops fitting; not again while it still does not fit (a
// window dragged to another size lays itself out at every step), again after it fit.
platform::Scale ChooseScale(std::optional<platform::Scale> requested, int width, int height);
// The largest scale a player may ask for; the messages that refuse a choice name it.
inline constexpr int kMaxScale = 1000;
// The player's choice of scale from text ("3", "1.8", "2.35"): nothing when the text is no
// multiple of 1/20 from 1 to kMaxScale, written in digits with at most one full stop.
std::optional<platform::Scale> ParseScale(const char* text);
// The choice of scale in CALVORIN_SCALE's value (null when unset): nothing when there is
// none; a value ParseScale refuses is said in one line on stderr and ignored.
std::optional<platform::Scale> ScaleFromEnvironment(const char* value);

// What an ordinary window's frame may take beside its client area, at most: the first
// window is chosen so that it fits the work area with its frame.
inline constexpr int kFrameAllowanceWidth = 16, kFrameAllowanceHeight = 64;
// The first ordinary window on a monitor whose work area is work: the play area at the
// largest scale in steps of 1/20 (at most the player's choice, when there is one) whose
// window fits the work area, never below 800 x 600, centred on the work area.
platform::Rect FirstWindowPlace(platform::Rect work,
                                std::optional<platform::Scale> requested_scale);
// The index of the monitor that holds most of the rectangle r; the first one (0) when none
// holds any of it. monitors is not empty.
std::size_t MonitorOf(const std::vector<platform::Monitor>& monitors, platform::Rect r);
// What a monitor is remembered by: its name when it has one no other monitor has, else its
// bounds ("1920x1080+1024+0"), after its name when it has one ("DELL 24@1920x1080+1024+0").
std::string MonitorId(const std::vector<platform::Monitor>& monitors, std::size_t index);
// The index of the monitor with that ID, if it is there.
std::optional<std::size_t> FindMonitor(const std::vector<platform::Monitor>& monitors,
                                       const std::string& id);
// The title bar assumed above an ordinary window while the window manager's is not known.
inline constexpr int kAssumedCaptionHeight = 32;
// How much of the title bar's width must lie on a work area for a player to take hold of it.
inline constexpr int kGraspWidth = 64;
// Whether an ordinary window of client area r, under a title bar caption pixels high, is
// within reach: at least half of its play area lies on the work areas, and on some monitor's
// work area lie the title bar's whole height and at least kGraspWidth of its width, and the
// window, title bar included, fits that work area.
bool WithinReach(const std::vector<platform::Monitor>& monitors, platform::Rect r, int caption);
// A window out of reach brought onto the work area work: its size when it fits there, else
// the play area at the largest scale in steps of 1/20 that does; centred, its title bar
// included.
platform::Rect BroughtWithinReach(platform::Rect work, platform::Rect r, int caption,
                                  std::optional<platform::Scale> requested_scale);

// The options as the game reads them: any byte other than 0 is on.
inline bool SoundOn() {
  return program.options.SoundOn != 0;
}

// Finds the program's files for the executable at exe. A copy that `make install` or the
// package laid out has the marker file kInstalledMarker in its data folder (the build's
// CALVORIN_DATA_FROM_PROGRAM, e.g. "../share/calvorin", relative to the executable's folder);
// it opens the help page there and keeps its records in the player's XDG folders. So does a
// copy whose folder cannot be written, which first takes over any records it left beside
// itself. Any other copy keeps everything beside itself.
void LocateFiles(const std::string& exe);
// Where the catalogs of the player's language lie for the executable at exe: the installed
// share/locale (the build's CALVORIN_LOCALE_FROM_PROGRAM, relative to the executable's
// folder) for an installed copy, the folder locale/ beside the program for any other.
std::string LocaleFolder(const std::string& exe);
// Everything in one folder (ending with '/'): what a copy run from its own folder uses.
void UseFolder(const std::string& dir);

inline constexpr const char* kInstalledMarker = "installed";

// Writes the options file, making its folder first. A failed write says so in one line on
// stderr; the options stay in force for this run.
void SaveOptions();
// Hands the preferences to their writer thread, to be written beside the options file: the
// game's thread never waits for the disk. A failed write says so in one line on stderr.
void SavePrefs();
// Waits until the preferences handed over are written: at the end, however it comes. The
// end of the program waits kPrefsFlushMs at most, so a disk that hangs cannot keep it.
void FlushPrefs();
inline constexpr int kPrefsFlushMs = 250;
void FlushPrefsAtTheEnd();
// Switches the clear view, writes the preferences and lets the windows follow.
void ToggleClearView();
// The clear view: symbols on the coloured tiles and text of high contrast.
inline bool ClearView() {
  return program.prefs.ClearView;
}
// Reads the high-score file into the shared table, with the entries whose save failed
// entered again.
void LoadHighScores();
// How long a save from the window waits for another copy's lock: the window must go on
// answering, and a save that waits is tried again soon. The end of a session waits
// records::kLockWaitMs.
inline constexpr int kWindowLockWaitMs = 50;
// Enters a finished game into the table beside the program and saves it, keeping what other
// copies of the game saved meanwhile. A failed save says so in one line on stderr and keeps
// the entry in memory; so does a lock another copy holds (ScoresWaitForLock is then set).
void EnterHighScore(std::int32_t score, const std::string& latin1Name,
                    int lock_wait_ms = kWindowLockWaitMs);
// Enters the finished games whose save failed or waits into the table as the file holds it
// now, and saves; nothing when there are none. A failed save says so and keeps them.
void SaveUnsavedScores(int lock_wait_ms = records::kLockWaitMs);
// Held around every change of the high-score table and its file, so that the last words,
// which may run on another thread when the program ends abruptly, never meet a save halfway.
std::recursive_mutex& SavingLock();
