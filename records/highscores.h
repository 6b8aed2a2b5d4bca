// SPDX-License-Identifier: GPL-3.0-or-later
// The five best results, best first, and their file "caltop.txt" guarded by a checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "records/record_file.h"

namespace records {

// Names are single-byte Latin-1 text. An empty entry is the name "-" with the score 0.
// (platform/utf8.h converts them for the labels and the name field.)
struct HighScoreTable {
  std::array<std::string, 5> HighNames{"-", "-", "-", "-", "-"};
  std::array<std::int32_t, 5> HighScores{};

  bool operator==(const HighScoreTable&) const = default;
};

inline constexpr const char* kHighScoreFile = "caltop.txt";

// True for a character a name may hold: a printable Latin-1 character, not above U+00FF and
// not a control (U+0000-U+001F, U+007F-U+009F). The name field holds exactly these; a letter
// beyond them goes in as the nearest of them (records/name_letters.h).
constexpr bool IsLatin1Name(char32_t c) {
  return c <= 0xFF && c >= 0x20 && (c < 0x7F || c > 0x9F);
}

// Limits of a file we accept; anything larger is taken as damaged.
inline constexpr std::size_t kMaxHighScoreFileBytes = 64 * 1024;
inline constexpr std::size_t kMaxHighScoreLineBytes = 255;

// The byte sum, each byte unsigned, of the five names joined and then the five scores' decimal
// texts joined. The sum is taken in 64 bits and kept modulo 2^32 as a signed 32-bit value; with
// names within the line limit it stays far below that, so the value is simply the sum.
std::int32_t Checksum(const HighScoreTable& table);

// The table held by the bytes of a high-score file: five name lines, five score lines and the
// checksum line, each ended by CR LF or a bare LF (the eleventh may end the file instead).
// A score or checksum line is an optional '-' and decimal digits whose value fits 32 bits
// (leading zeros allowed). Returns nullopt for a file over kMaxHighScoreFileBytes, fewer than
// eleven lines, a line over kMaxHighScoreLineBytes, a malformed number, or a stored checksum
// that differs from the one computed over the names and the scores' plain decimal texts.
// Anything after the eleventh line is not read.
std::optional<HighScoreTable> ParseHighScores(std::span<const std::uint8_t> bytes);

// The file's text for a table: eleven lines ended by CR LF.
std::string FormatHighScores(const HighScoreTable& table);

// The table stored in dir + "caltop.txt" (dir ends with '/'); the empty table when the file is
// missing, unreadable or rejected by ParseHighScores. Never reports an error.
HighScoreTable LoadHighScores(const std::string& dir);

// Writes the table to dir + "caltop.txt", replacing the old file only once the new one is
// complete. Returns false when that failed; error (when given) then says why.
bool SaveHighScores(const HighScoreTable& table, const std::string& dir,
                    std::string* error = nullptr);

// True when a finished game's score enters the table: above 0 and at least the fifth score.
bool MakesTheTable(const HighScoreTable& table, std::int32_t score);

// Enters a score: the place is the first from the top whose score is at most `score` (a tie
// goes above), the fifth when none is; the entries below move down one place and the old
// fifth is dropped. The caller has checked that the score makes the table.
void EnterScore(HighScoreTable& table, std::int32_t score, const std::string& latin1Name);

struct HighScoreEntry {
  std::int32_t score = 0;
  std::string latin1Name;

  bool operator==(const HighScoreEntry&) const = default;
};

// Enters finished games into the table kept in dir. Under an advisory lock on the folder the
// file is read again, each entry that still makes the table is entered into what it holds,
// and the result is saved, so copies of the game that share the folder keep each other's
// entries. table is the table as last read or saved, used in place of a file that is there
// but unreadable or damaged; it becomes the result, saved or not. Returns false when nothing
// was saved; error (when given) then says why. A lock not had within `wait` because another
// copy holds it (stopped perhaps, between its read and its rename) writes nothing: busy (when
// given) is set, warning says why in one line, and table still shows the entries; the caller
// tries again later. A lock the file system refuses (flock on some NFS homes) does not stop
// the save: the file is read, merged and replaced without it, and warning says so. A file
// that is there but does not load is first moved aside (SetAsideDamaged; notice then says
// where), and is never replaced when it cannot be. before_replace (when given) is called with
// the new file's text just before it replaces the old one, under the lock: what records the
// entries as being filed must be on disk before they are in the table.
bool InsertHighScores(HighScoreTable& table, std::span<const HighScoreEntry> entries,
                      const std::string& dir, std::string* error = nullptr,
                      std::string* warning = nullptr, const LockWait& wait = {},
                      bool* busy = nullptr, std::string* notice = nullptr,
                      const std::function<void(const std::string& text)>& before_replace = {});

}  // namespace records
