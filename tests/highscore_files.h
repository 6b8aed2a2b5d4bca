// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the high-score table's tests (test_highscores.cpp, and test_highscores_posix.cpp
// for Linux's own): known files, a checksum worked out as the program does, and a folder
// of the test's own to save into.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record_files.h"
#include "records/highscores.h"

namespace highscores_test {

using namespace records;
using records_test::TempDir;

inline const std::string kEmptyFile =
    "-\r\n-\r\n-\r\n-\r\n-\r\n"
    "0\r\n0\r\n0\r\n0\r\n0\r\n"
    "465\r\n";

inline const std::string kAceFile =
    "Ace\r\n-\r\n-\r\n-\r\n-\r\n"
    "120\r\n0\r\n0\r\n0\r\n0\r\n"
    "784\r\n";

inline HighScoreTable AceTable() {
  HighScoreTable t;
  t.HighNames[0] = "Ace";
  t.HighScores[0] = 120;
  return t;
}

// Eleven lines with the checksum computed as the program does, for files that differ from a
// valid one only in the way a case wants.
inline std::string FileOf(const std::vector<std::string>& names,
                          const std::vector<std::string>& scores, const std::string& checksum,
                          const std::string& eol = "\r\n") {
  std::string text;
  for (const auto& n : names) text += n + eol;
  for (const auto& s : scores) text += s + eol;
  return text + checksum + eol;
}

inline std::string SumOf(const std::vector<std::string>& parts) {
  long sum = 0;
  for (const auto& p : parts)
    for (char ch : p) sum += static_cast<unsigned char>(ch);
  return std::to_string(sum);
}

inline std::optional<HighScoreTable> Parse(const std::string& text) {
  return ParseHighScores(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

class HighScoreFileTest : public ::testing::Test {
 protected:
  // A table that no load leaves in place, so a rejected file visibly empties it.
  void SetUp() override {
    highscores = AceTable();
    highscores.HighNames[4] = "stale";
  }

  std::filesystem::path File() const { return dir.Path(kHighScoreFile); }
  HighScoreTable LoadFrom(const std::string& text) {
    records_test::WriteAll(File(), text);
    highscores = LoadHighScores(dir.Dir());
    return highscores;
  }
  // Enters one finished game into the table in the folder, as the game does.
  bool Insert(std::int32_t score, const std::string& name, std::string* error = nullptr) {
    const HighScoreEntry entry{score, name};
    return InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), error);
  }

  TempDir dir;
  HighScoreTable highscores;  // what the game holds in memory
};

}  // namespace highscores_test
