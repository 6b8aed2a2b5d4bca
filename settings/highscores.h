// The five best results, best first, and their file "caltop.txt" guarded by a checksum.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace settings {

// Names are single-byte Latin-1 text. An empty entry is the name "-" with the score 0.
struct HighScoreTable {
  std::array<std::string, 5> HighNames{"-", "-", "-", "-", "-"};
  std::array<std::int32_t, 5> HighScores{};
};

extern HighScoreTable highscores;

inline constexpr const char* kHighScoreFile = "caltop.txt";

}  // namespace settings
