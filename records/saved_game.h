// SPDX-License-Identifier: GPL-3.0-or-later
// The game in progress, kept in "calvorin.game" beside caltop.txt so that it outlives any end
// of the program: written whole after every finished move, removed when the game ends.
//
// The file is text, one record a line, headed by its identity and format version and closed
// by a CRC-32 of everything above it:
//   calvorin.game 1
//   field 61 characters, one per cell in column order, top to bottom: 1..7 a tile, '.' free
//   queue CURRENT NEXT THIRD PLACED      colours 1..7; PLACED is 0 before the first piece
//   score N / level N / pieces N         decimal, no sign, no leading zeros
//   generator POSITION WORD...           0..312, then 312 words of 16 hex digits
//   game playing | game over | game named NAME
//                                        between moves; ended; ended with the name panel
//                                        waiting, NAME the text of its field
//   entry SCORE NAME                     0..kMaxWaitingEntries lines: scores entered but not
//                                        yet in caltop.txt
//   filed 8 hex digits                   (from version 3, optional) the entries are being
//                                        filed: the CRC-32 of caltop.txt as it is once they are
//   check 8 hex digits
// NAME is Latin-1 in hex digits, two a byte, or '-' for the empty name. Every line ends with
// LF. The loader takes exactly this and nothing else, and still takes version 1, which has
// neither the game line nor entries (a game between moves), and version 2, which has no
// filed line.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "records/highscores.h"

namespace records {

inline constexpr const char* kSavedGameFile = "calvorin.game";
// Where a file the loader refused is moved, replacing the one moved there before.
inline constexpr const char* kSavedGameAside = "calvorin.game.bad";
// Locked by the one copy of the program that keeps the folder's saved game.
inline constexpr const char* kSavedGameLock = "calvorin.game.lock";
inline constexpr int kSavedGameVersion = 3;
// Far above what a session leaves waiting: anything more is damaged.
inline constexpr std::size_t kMaxWaitingEntries = 64;
inline constexpr std::size_t kMaxSavedName = 12;  // characters, as the name field takes
// Far above what the format can hold (about 5.5 KB): anything larger is damaged.
inline constexpr std::size_t kMaxSavedGameBytes = 16 * 1024;

inline constexpr std::size_t kSavedCells = 61;
inline constexpr std::size_t kGeneratorWords = 312;
inline constexpr std::uint8_t kFreeCell = 255;

// How the kept game stands.
enum class Ending : std::uint8_t {
  Playing,  // between moves
  Over,     // ended; kept only for the entries that wait
  Named,    // ended, the name panel waiting with PanelName in its field
};

// A game between moves, or ended, as the file holds it.
struct SavedGame {
  std::array<std::uint8_t, kSavedCells> Cells{};  // 1..7 a tile, kFreeCell a free cell
  std::uint8_t CurrentPiece = 0, NextPiece = 0, ThirdPiece = 0, PlacedPiece = 0;
  std::int32_t Score = 0, Level = 1, PlayerMoves = 0;
  std::uint32_t GeneratorPosition = 0;
  std::array<std::uint64_t, kGeneratorWords> GeneratorWords{};
  Ending ending = Ending::Playing;
  std::string PanelName;                // Latin-1; with Ending::Named only
  std::vector<HighScoreEntry> Waiting;  // scores not yet in the table's file, in their order
  // Set while Waiting is being filed: the CRC-32 of the table's file with them in it. A file
  // found with that CRC at the next start holds them already.
  std::optional<std::uint32_t> Filed;

  bool operator==(const SavedGame&) const = default;
};

// The file's text. Writes the values as they are: a test may format one the loader refuses.
std::string FormatSavedGame(const SavedGame& game);

// The game the bytes hold, or nullopt with why (when given) set to a short reason: another
// identity or version, a checksum that does not match, a line missing, out of order, malformed
// or out of range, or a state play cannot make: no free cell in a game between moves, a run
// of three or more on the field (runs vanish as they form), a queue whose three colours are
// not distinct, a placed piece missing or among the two coming ones once pieces were placed,
// a generator with fewer than two non-zero words, a name panel without a score.
std::optional<SavedGame> ParseSavedGame(std::span<const std::uint8_t> bytes,
                                        std::string* why = nullptr);

// The CRC-32 of text, zlib's.
std::uint32_t Crc32(std::string_view text);

// The saved game of one folder, kept by one copy of the program at a time. The copy that
// claims it holds a lock for as long as this object lives (closing the program, however it
// ends, lets go of it). Writes go to a thread of their own, so the game's thread never waits
// for the disk; what is handed over replaces anything still waiting, so only the newest game
// is written, whole or not at all.
class SavedGameKeeper {
 public:
  SavedGameKeeper() = default;
  // Writes what is still waiting, then lets go of the folder.
  ~SavedGameKeeper();
  SavedGameKeeper(const SavedGameKeeper&) = delete;
  SavedGameKeeper& operator=(const SavedGameKeeper&) = delete;

  enum class Claim { Taken, HeldByAnotherCopy, Failed };
  // Takes dir's saved game (dir ends with '/' and is made when missing) for this process.
  // Unless Taken, this object never reads, writes or removes anything; Failed sets why.
  // Leftovers of writes that were cut short are removed.
  Claim Take(const std::string& dir, std::string* why = nullptr);
  // Safe from any thread: the last words may ask while the main thread takes the folder over.
  bool Claimed() const;

  struct Loaded {
    std::optional<SavedGame> game;  // the saved game, when there is one and it loads
    std::string refused;            // why a file that is there was refused; empty otherwise
  };
  // The claimed folder's saved game. A file the loader refuses is reported in refused and
  // left for SetAside.
  Loaded Load();
  // Moves the saved game aside to calvorin.game.bad, replacing an older one, and says so in
  // one line on stderr with the reason.
  void SetAside(const std::string& reason);

  // Writes game, without its waiting entries (they stay with the caller), to a file of its
  // own beside the kept game, calvorin.game.N with the first N not taken: a game of another
  // copy that this one cannot resume now is never replaced. Waits for the disk. The path
  // written, or "" when it could not be (why then says why).
  std::string KeepAside(SavedGame game, std::string* why = nullptr);
  // The game set aside with the lowest number that loads, and its file's path.
  struct Aside {
    std::string path;
    SavedGame game;
  };
  std::optional<Aside> FindAside() const;
  // Removes a file FindAside gave, once its game is kept again.
  void RemoveAside(const std::string& path);

  // Hands a game over to be written; returns at once.
  void Keep(const SavedGame& game);
  // Hands over the removal of the file; returns at once.
  void Forget();
  // Waits until everything handed over has been done, at most limit when one is given (a disk
  // that hangs must not hold up the end of the program); whether it was.
  bool Flush(std::optional<std::chrono::milliseconds> limit = std::nullopt);
  // How many times the file was written or removed (or tried): a game handed over with the
  // bytes the file already holds is not written again.
  std::size_t Writes() const;

 private:
  struct Job {
    bool remove = false;
    std::string bytes;
  };
  void Hand(Job job);
  void Run();
  void Do(const Job& job);

  // Set by Take under mutex_, which every other thread reads them under.
  std::string dir_;
  int lock_fd_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Job> waiting_;
  bool busy_ = false, stop_ = false, failing_ = false;
  // What the file holds as far as this keeper knows: read at Load, then as last written.
  std::optional<Job> on_disk_;
  std::size_t writes_ = 0;
  std::thread writer_;  // started by the first job
};

}  // namespace records
