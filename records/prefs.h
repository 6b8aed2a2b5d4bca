// The preferences kept beside the options, in their own small file "calvorin.prefs", so that
// calvorin.ini keeps its three bytes: lines "name=value", today only clear_view=0 or 1.
#pragma once

#include <string>
#include <string_view>

namespace records {

struct Prefs {
  bool ClearView = false;  // symbols on the tiles and text of high contrast
  bool operator==(const Prefs&) const = default;
};

inline constexpr const char* kPrefsFile = "calvorin.prefs";

// The preferences the text names; unknown lines and values are ignored, and what is not
// named keeps its default.
Prefs ParsePrefs(std::string_view text);
std::string FormatPrefs(const Prefs& prefs);

// The preferences stored in dir + "calvorin.prefs" (dir ends with '/'); the defaults when
// there is no such file or it cannot be read.
Prefs LoadPrefs(const std::string& dir);
// Replaces dir + "calvorin.prefs" whole or not at all. False when that failed, and error
// (when given) says why.
bool SavePrefs(const Prefs& prefs, const std::string& dir, std::string* error = nullptr);

}  // namespace records
