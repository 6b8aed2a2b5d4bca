// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences kept beside the options, in their own small file "calvorin.prefs", so that
// calvorin.ini keeps its three bytes: lines "name=value". clear_view=0 or 1; window=0 or 1
// (an ordinary window rather than the whole screen); window_x, window_y, window_width and
// window_height, the ordinary window's last place, written once it has one.
#pragma once

#include <string>
#include <string_view>

namespace records {

// The smallest ordinary window: the play area at its own size.
inline constexpr int kMinWindowWidth = 800, kMinWindowHeight = 600;

struct Prefs {
  bool ClearView = false;  // symbols on the tiles and text of high contrast
  bool Windowed = false;   // an ordinary window with the window manager's frame
  // The ordinary window's client area on the screen; WindowWidth 0 while it has none.
  int WindowX = 0, WindowY = 0, WindowWidth = 0, WindowHeight = 0;
  bool HasWindowPlace() const { return WindowWidth > 0; }
  bool operator==(const Prefs&) const = default;
};

inline constexpr const char* kPrefsFile = "calvorin.prefs";

// The preferences the text names; unknown lines and values are ignored, and what is not
// named keeps its default. The window's place counts only when all four of its values are
// whole numbers in range (a size from 800 x 600 up): one damaged value drops the place.
Prefs ParsePrefs(std::string_view text);
std::string FormatPrefs(const Prefs& prefs);

// The preferences stored in dir + "calvorin.prefs" (dir ends with '/'); the defaults when
// there is no such file or it cannot be read.
Prefs LoadPrefs(const std::string& dir);
// Replaces dir + "calvorin.prefs" whole or not at all. False when that failed, and error
// (when given) says why.
bool SavePrefs(const Prefs& prefs, const std::string& dir, std::string* error = nullptr);

}  // namespace records
