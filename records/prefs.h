// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences kept beside the options, in their own small file "calvorin.prefs", so that
// calvorin.ini keeps its three bytes: lines "name=value".
//   clear_view=0 or 1
//   window=0 or 1               an ordinary window rather than the whole screen
//   monitor=ID                  the monitor the game was last on
//   place=X Y WIDTH HEIGHT ID   an ordinary window's last client area on the monitor ID,
//                               relative to its top-left corner; one line a monitor
//   caption=N                   the height of the title bar the window manager gave it
//   name=NAME                   the last name entered at a name panel, in UTF-8
// A monitor's ID is its name where the window system gives one, else its bounds. Files of
// before the monitors were told apart hold window_x, window_y, window_width and
// window_height, the client area on the whole desktop: they are read, never written.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace records {

// The smallest ordinary window: the play area at its own size.
inline constexpr int kMinWindowWidth = 800, kMinWindowHeight = 600;
// At most this many monitors' places are kept, the newest first.
inline constexpr std::size_t kMaxWindowPlaces = 8;
// A monitor's ID is at most this many bytes, printable (no control characters).
inline constexpr std::size_t kMaxMonitorId = 80;
// A name holds at most this many characters, as the name field takes.
inline constexpr std::size_t kMaxNameLength = 12;

// An ordinary window's client area on one monitor, from that monitor's top-left corner.
struct WindowPlace {
  std::string monitor{};
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct Prefs {
  bool ClearView = false;             // symbols on the tiles and text of high contrast
  bool Windowed = false;              // an ordinary window with the window manager's frame
  std::string Monitor{};              // the ID of the monitor the game was last on; empty: none yet
  std::vector<WindowPlace> Places{};  // newest first, one a monitor, at most kMaxWindowPlaces
  int CaptionHeight = 0;              // 0 while not known
  std::string LastName{};             // Latin-1, as the table holds names; empty: none
  // An old file's window on the whole desktop; width 0 when there is none. Never written.
  int OldX = 0, OldY = 0, OldWidth = 0, OldHeight = 0;

  // The place remembered for the monitor id; null when there is none.
  const WindowPlace* PlaceOn(std::string_view id) const;
  // Remembers place for its monitor, replacing only that monitor's; true when it changed.
  bool KeepPlace(const WindowPlace& place);
  bool operator==(const Prefs&) const = default;
};

inline constexpr const char* kPrefsFile = "calvorin.prefs";

// The preferences the text names; unknown lines and values are ignored, and what is not
// named keeps its default. A place counts only when all its values are whole numbers in
// range (a size from 800 x 600 up) and its monitor's ID is printable and not too long; a
// name only when it is valid UTF-8 of at most 12 characters a name may hold.
Prefs ParsePrefs(std::string_view text);
std::string FormatPrefs(const Prefs& prefs);

// The preferences stored in dir + "calvorin.prefs" (dir ends with '/'); the defaults when
// there is no such file or it cannot be read.
Prefs LoadPrefs(const std::string& dir);
// Replaces dir + "calvorin.prefs" whole or not at all. False when that failed, and error
// (when given) says why.
bool SavePrefs(const Prefs& prefs, const std::string& dir, std::string* error = nullptr);

// Writes the preferences on a thread of its own, so the game's thread never waits for the
// disk (a durable write takes 12 to 20 ms): what is handed over replaces anything still
// waiting, so only the newest is written. A failed write says so in one line on stderr, once
// while the failures last.
class PrefsWriter {
 public:
  PrefsWriter() = default;
  // Writes what is still waiting.
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  // Hands the preferences over to be written into dir (made when missing); returns at once.
  void Keep(const Prefs& prefs, const std::string& dir);
  // Waits until everything handed over has been written, at most limit when one is given
  // (a disk that hangs must not hold up the end of the program); whether it was. Safe from
  // any thread.
  bool Flush(std::optional<std::chrono::milliseconds> limit = std::nullopt);
  // How many files have been written (or tried).
  std::size_t Writes() const;

 private:
  struct Job {
    Prefs prefs;
    std::string dir;
  };
  void Run();
  // One job: its file written (without the lock), then counted (with it).
  bool Save(const Job& job) const;
  void Written(const Job& job, bool ok);
  // Both, on the caller's thread.
  void Write(const Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Job> waiting_;
  bool busy_ = false, stop_ = false, failing_ = false;
  std::string failing_dir_;  // where the last write went
  std::size_t writes_ = 0;
  std::thread thread_;  // started by the first job
};

}  // namespace records
