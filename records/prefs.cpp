// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file beside the options file.
#include "records/prefs.h"

#include <cstdint>
#include <span>

#include "records/record_file.h"

namespace records {

namespace {

// Far more than the file ever holds: a file larger than this is read only this far.
constexpr std::size_t kMaxPrefsBytes = 4096;

// Far beyond any screen, and small enough that a sum of two never overflows.
constexpr int kMaxCoordinate = 1 << 20;

// A whole number in decimal, an optional '-' first, within [low, high]; nothing otherwise.
bool ParseNumber(std::string_view text, int low, int high, int& out) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return false;
  out = int(value);
  return true;
}

}  // namespace

Prefs ParsePrefs(std::string_view text) {
  Prefs prefs;
  // The place's four values, each kept only when whole and in range.
  int place[4] = {};
  bool have[4] = {};
  struct PlaceKey {
    std::string_view name;
    int low, high;
  };
  static constexpr PlaceKey kPlaceKeys[4] = {
      {"window_x=", -kMaxCoordinate, kMaxCoordinate},
      {"window_y=", -kMaxCoordinate, kMaxCoordinate},
      {"window_width=", kMinWindowWidth, kMaxCoordinate},
      {"window_height=", kMinWindowHeight, kMaxCoordinate},
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "clear_view=1") prefs.ClearView = true;
    if (line == "clear_view=0") prefs.ClearView = false;
    if (line == "window=1") prefs.Windowed = true;
    if (line == "window=0") prefs.Windowed = false;
    for (int i = 0; i < 4; ++i) {
      const PlaceKey& key = kPlaceKeys[i];
      if (line.starts_with(key.name))
        have[i] = ParseNumber(line.substr(key.name.size()), key.low, key.high, place[i]);
    }
  }
  if (have[0] && have[1] && have[2] && have[3]) {
    prefs.WindowX = place[0];
    prefs.WindowY = place[1];
    prefs.WindowWidth = place[2];
    prefs.WindowHeight = place[3];
  }
  return prefs;
}

std::string FormatPrefs(const Prefs& prefs) {
  std::string text = std::string("clear_view=") + (prefs.ClearView ? "1" : "0") + "\n";
  // A player who never left the whole screen keeps the file of one line.
  if (!prefs.Windowed && !prefs.HasWindowPlace()) return text;
  text += std::string("window=") + (prefs.Windowed ? "1" : "0") + "\n";
  if (prefs.HasWindowPlace())
    text += "window_x=" + std::to_string(prefs.WindowX) +
            "\nwindow_y=" + std::to_string(prefs.WindowY) +
            "\nwindow_width=" + std::to_string(prefs.WindowWidth) +
            "\nwindow_height=" + std::to_string(prefs.WindowHeight) + "\n";
  return text;
}

Prefs LoadPrefs(const std::string& dir) {
  const FileHead head = ReadFileHead(dir + kPrefsFile, kMaxPrefsBytes);
  if (head.status != FileHead::Status::Ok) return Prefs{};
  return ParsePrefs(
      std::string_view(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size()));
}

bool SavePrefs(const Prefs& prefs, const std::string& dir, std::string* error) {
  const std::string text = FormatPrefs(prefs);
  return WriteFileAtomically(
      dir + kPrefsFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace records
