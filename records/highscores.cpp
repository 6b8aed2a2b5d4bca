// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table and its file.
#include "records/highscores.h"

#include <string_view>

#include "records/record_file.h"
#include "records/words.h"

namespace records {

namespace {

std::uint64_t ByteSum(std::string_view text) {
  std::uint64_t sum = 0;
  for (char ch : text) sum += static_cast<std::uint8_t>(ch);
  return sum;
}

// An optional '-' then one or more decimal digits, the value within 32 bits signed.
std::optional<std::int32_t> ParseNumber(std::string_view line) {
  bool negative = false;
  if (!line.empty() && line.front() == '-') {
    negative = true;
    line.remove_prefix(1);
  }
  if (line.empty()) return std::nullopt;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char ch : line) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// Splits off the next line. A line ends at LF or at the end of the data, and a CR just before
// that end is dropped. nullopt when no line is left or the line is too long.
std::optional<std::string_view> NextLine(std::string_view& rest) {
  if (rest.empty()) return std::nullopt;
  std::string_view line;
  const auto lf = rest.find('\n');
  if (lf == std::string_view::npos) {
    line = rest;
    rest = {};
  } else {
    line = rest.substr(0, lf);
    rest.remove_prefix(lf + 1);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxHighScoreLineBytes) return std::nullopt;
  return line;
}

}  // namespace

std::int32_t Checksum(const HighScoreTable& table) {
  std::uint64_t sum = 0;
  for (const std::string& name : table.HighNames) sum += ByteSum(name);
  for (std::int32_t score : table.HighScores) sum += ByteSum(std::to_string(score));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

std::optional<HighScoreTable> ParseHighScores(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxHighScoreFileBytes) return std::nullopt;
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  HighScoreTable table;
  for (std::string& name : table.HighNames) {
    const auto line = NextLine(rest);
    if (!line) return std::nullopt;
    name.assign(*line);
  }
  for (std::int32_t& score : table.HighScores) {
    const auto line = NextLine(rest);
    if (!line) return std::nullopt;
    const auto value = ParseNumber(*line);
    if (!value) return std::nullopt;
    score = *value;
  }
  const auto line = NextLine(rest);
  if (!line) return std::nullopt;
  const auto stored = ParseNumber(*line);
  if (!stored || *stored != Checksum(table)) return std::nullopt;
  return table;
}

std::string FormatHighScores(const HighScoreTable& table) {
  std::string text;
  for (const std::string& name : table.HighNames) text += name + "\r\n";
  for (std::int32_t score : table.HighScores) text += std::to_string(score) + "\r\n";
  text += std::to_string(Checksum(table)) + "\r\n";
  return text;
}

HighScoreTable LoadHighScores(const std::string& dir) {
  // One byte more than we accept tells an oversized file from one exactly at the limit.
  const FileHead head = ReadFileHead(dir + kHighScoreFile, kMaxHighScoreFileBytes + 1);
  if (head.status != FileHead::Status::Ok) return {};
  return ParseHighScores(head.bytes).value_or(HighScoreTable{});
}

bool SaveHighScores(const HighScoreTable& table, const std::string& dir, std::string* error) {
  const std::string text = FormatHighScores(table);
  return WriteFileAtomically(
      dir + kHighScoreFile,
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

bool MakesTheTable(const HighScoreTable& table, std::int32_t score) {
  return score > 0 && score >= table.HighScores[4];
}

void EnterScore(HighScoreTable& table, std::int32_t score, const std::string& latin1Name) {
  std::size_t place = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    if (score >= table.HighScores[i]) {
      place = i;
      break;
    }
  }
  for (std::size_t i = 4; i > place; --i) {
    table.HighScores[i] = table.HighScores[i - 1];
    table.HighNames[i] = table.HighNames[i - 1];
  }
  table.HighScores[place] = score;
  table.HighNames[place] = latin1Name;
}

bool InsertHighScores(HighScoreTable& table, std::span<const HighScoreEntry> entries,
                      const std::string& dir, std::string* error, std::string* warning,
                      const LockWait& wait, bool* busy, std::string* notice,
                      const std::function<void(const std::string& text)>& before_replace) {
  const FolderLock lock(dir.empty() ? "." : dir, wait);
  if (busy) *busy = lock.Busy();
  // A copy that holds the lock may have read the file and be about to rename its own over
  // it: a save now would be lost. Refused by the file system, the lock can never be had, and
  // the entries are entered all the same: the file is read again just before the atomic
  // rename, so only a save another copy makes in that instant is lost.
  if (!lock.Problem().empty() && warning)
    *warning = lock.Busy() ? lock.Problem() : Say(N_("%s; saved without it"), {lock.Problem()});
  // What another copy saved since we last read counts. A file that is there but cannot be
  // read or is damaged gives nothing to go on, so the table held in memory is used.
  const FileHead head = ReadFileHead(dir + kHighScoreFile, kMaxHighScoreFileBytes + 1);
  std::optional<HighScoreTable> stored;
  if (head.status == FileHead::Status::Missing)
    table = HighScoreTable{};
  else if (head.status == FileHead::Status::Ok)
    if ((stored = ParseHighScores(head.bytes))) table = *stored;
  for (const HighScoreEntry& e : entries)
    if (MakesTheTable(table, e.score)) EnterScore(table, e.score, e.latin1Name);
  if (lock.Busy()) return false;
  // A person may mend a damaged file: it goes aside whole before the save would replace it.
  if (head.status != FileHead::Status::Missing && !stored &&
      !SetAsideDamaged(dir + kHighScoreFile, notice, error))
    return false;
  const std::string text = FormatHighScores(table);
  if (before_replace) before_replace(text);
  return WriteFileAtomically(
      dir + kHighScoreFile,
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

}  // namespace records
