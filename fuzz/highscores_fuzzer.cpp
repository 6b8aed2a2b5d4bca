// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the high-score loader takes any bytes; a table it accepts saves and loads back
// as the same table, and its names survive the trip through UTF-8 for the labels. The same
// bytes also make a table of their own, which must save and load back unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/utf8.h"
#include "records/highscores.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file the loader accepted is written and read back to the same table and the same text.
void CheckRoundTrip(const records::HighScoreTable& table) {
  const std::string saved = records::FormatHighScores(table);
  const auto again = records::ParseHighScores(Bytes(saved));
  if (!again || !(*again == table)) std::abort();
  if (records::FormatHighScores(*again) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto table = records::ParseHighScores({data, size})) {
    if (size > records::kMaxHighScoreFileBytes) std::abort();
    CheckRoundTrip(*table);
    for (const std::string& name : table->HighNames) {
      if (name.size() > records::kMaxHighScoreLineBytes) std::abort();
      const auto back = platform::Utf8ToLatin1(platform::Latin1ToUtf8(name));
      if (!back || *back != name) std::abort();
    }
  }

  // Any table whose names hold no line end and fit a line goes through the file unchanged.
  FuzzedDataProvider input(data, size);
  records::HighScoreTable made;
  for (std::string& name : made.HighNames) {
    name = input.ConsumeRandomLengthString(records::kMaxHighScoreLineBytes);
    std::replace(name.begin(), name.end(), '\n', ' ');
  }
  for (std::int32_t& score : made.HighScores) score = input.ConsumeIntegral<std::int32_t>();
  CheckRoundTrip(made);
  return 0;
}
