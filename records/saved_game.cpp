// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game's file: its format, its strict loader, and the one copy that keeps it.
#include "records/saved_game.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "records/file_system.h"
#include "records/location.h"
#include "records/record_file.h"
#include "records/words.h"

namespace records {

namespace {

// Turns a game into checksummed text and back, and has a writer thread store or remove that text
// in a folder claimed through a file lock. The claim comes first: without it, loading, setting
// aside, keeping and forgetting do nothing. A kept game is formatted on the caller's thread and
// put in a slot for one job, where a newer job replaces one still waiting. The mutex guards that
// slot and the busy and stop marks, while the file work runs outside it. Parsing checks version,
// checksum and then the lines in the order they are formatted.
constexpr std::string_view kIdentity = "calvorin.game ";
constexpr std::int32_t kMaxCount = 999999999;  // score and pieces: far from overflow

const char kHex[] = "0123456789abcdef";

// Writes exactly `digits` digits, highest first, zeros included: 0x2a with 4 digits becomes
// "002a". ParseHex relies on this fixed width.
void AppendHex(std::string& out, std::uint64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) out += kHex[(value >> (4 * i)) & 0xF];
}

std::optional<std::uint64_t> ParseHex(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : text) {
    const char* at = std::strchr(kHex, ch);
    // strchr also finds the terminating zero of kHex, so a zero byte in the text would pass as
    // digit 16 without the first test. Capitals are not in kHex and are refused.
    if (ch == '\0' || at == nullptr) return std::nullopt;
    value = value << 4 | std::uint64_t(at - kHex);
  }
  return value;
}

// Plain decimal: digits only, no leading zero but in "0" itself, at most `max`.
std::optional<std::int32_t> ParseCount(std::string_view text, std::int32_t max) {
  // Ten digits at most keep the sum within 9999999999, which fits the 64-bit value, so the
  // comparison with max comes before any narrowing to 32 bits.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::int64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value > max) return std::nullopt;
  return std::int32_t(value);
}

// Splits text at single spaces; empty parts (two spaces, a space at an end) stay as empty
// words, which no parser below accepts.
std::vector<std::string_view> Words(std::string_view text) {
  // "3  5" gives "3", "" and "5", and an empty text gives one empty word, so the callers' word
  // counts expose a stray space.
  std::vector<std::string_view> words;
  for (;;) {
    const auto space = text.find(' ');
    words.push_back(text.substr(0, space));
    if (space == std::string_view::npos) return words;
    text.remove_prefix(space + 1);
  }
}

// The lines of the file in their order, each taken by its key.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  // The value of the next line if it is "key value"; nullopt otherwise.
  std::optional<std::string_view> Take(std::string_view key) {
    const auto lf = rest_.find('\n');
    if (lf == std::string_view::npos) return std::nullopt;
    std::string_view line = rest_.substr(0, lf);
    // The space after the key is part of the match, so a longer word that merely begins with the
    // key fails. On a mismatch nothing is consumed. An empty value is returned as such and left to
    // the caller's parser.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
      return std::nullopt;
    rest_.remove_prefix(lf + 1);
    return line.substr(key.size() + 1);
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Needs one character for each cell, in the order of Cells. On failure the cells already converted
// stay in game, so the caller must drop it.
bool ParseField(std::string_view text, SavedGame& game) {
  if (text.size() != kSavedCells) return false;
  for (std::size_t i = 0; i < kSavedCells; ++i) {
    const char ch = text[i];
    if (ch == '.')
      game.Cells[i] = kFreeCell;
    else if (ch >= '1' && ch <= '7')
      game.Cells[i] = std::uint8_t(ch - '0');
    else
      return false;
  }
  return true;
}

bool ParseQueue(std::string_view text, SavedGame& game) {
  const auto words = Words(text);
  if (words.size() != 4) return false;
  // This order must match the queue line in FormatSavedGame.
  std::uint8_t* const pieces[] = {&game.CurrentPiece, &game.NextPiece, &game.ThirdPiece,
                                  &game.PlacedPiece};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto value = ParseCount(words[i], 7);
    // Only the last of the four, PlacedPiece, may be 0.
    if (!value || (i < 3 && *value == 0)) return false;
    *pieces[i] = std::uint8_t(*value);
  }
  return true;
}

bool ParseGenerator(std::string_view text, SavedGame& game) {
  const auto words = Words(text);
  if (words.size() != 1 + kGeneratorWords) return false;
  // The position may equal kGeneratorWords, one past the last index; anything greater is refused.
  const auto position = ParseCount(words[0], std::int32_t(kGeneratorWords));
  if (!position) return false;
  game.GeneratorPosition = std::uint32_t(*position);
  for (std::size_t i = 0; i < kGeneratorWords; ++i) {
    const auto word = ParseHex(words[1 + i], 16);
    if (!word) return false;
    game.GeneratorWords[i] = *word;
  }
  return true;
}

// A name: '-' for the empty one, else its Latin-1 bytes in hex, each one a name may hold.
void AppendName(std::string& out, const std::string& latin1) {
  if (latin1.empty()) out += '-';
  for (char ch : latin1) AppendHex(out, std::uint8_t(ch), 2);
}

std::optional<std::string> ParseName(std::string_view text) {
  if (text == "-") return std::string();
  if (text.empty() || text.size() % 2 || text.size() > 2 * kMaxSavedName) return std::nullopt;
  std::string name;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto byte = ParseHex(text.substr(i, 2), 2);
    if (!byte || !IsLatin1Name(char32_t(*byte))) return std::nullopt;
    name += char(*byte);
  }
  return name;
}

// The cells in the file's order as (column, row) of the field: column c holds the rows from
// |c - 5| + 1 to 17 - |c - 5|, every other one.
constexpr std::array<std::array<int, 2>, kSavedCells> MakeCellPlaces() {
  std::array<std::array<int, 2>, kSavedCells> places{};
  std::size_t i = 0;
  for (int c = 1; c <= 9; ++c) {
    const int d = c < 5 ? 5 - c : c - 5;
    for (int r = d + 1; r <= 17 - d; r += 2) places[i++] = {c, r};
  }
  return places;
}
constexpr auto kCellPlaces = MakeCellPlaces();

// Whether three cells in a row along one of the field's axes match one colour, the wild
// tile (7) matching every colour: play clears such a run as soon as it forms.
bool HoldsARun(const std::array<std::uint8_t, kSavedCells>& cells) {
  std::uint8_t grid[10][18] = {};  // 0 off the field or free
  for (std::size_t i = 0; i < kSavedCells; ++i)
    grid[kCellPlaces[i][0]][kCellPlaces[i][1]] = cells[i] == kFreeCell ? 0 : cells[i];
  constexpr int kAxes[3][2] = {{0, 2}, {1, -1}, {1, 1}};
  const auto at = [&](int c, int r) {
    return c >= 1 && c <= 9 && r >= 1 && r <= 17 ? grid[c][r] : 0;
  };
  for (const auto& place : kCellPlaces)
    for (const auto& axis : kAxes)
      for (int k = 1; k <= 6; ++k) {
        int n = 0;
        for (; n < 3; ++n) {
          const std::uint8_t code = at(place[0] + n * axis[0], place[1] + n * axis[1]);
          if (code != k && code != 7) break;
        }
        if (n == 3) return true;
      }
  return false;
}

void Report(const std::string& text) {
  std::fprintf(stderr, "calvorin: %s\n", text.c_str());
}

// Leftovers of atomic writes that were cut short: ".calvorin.game.PID.N.tmp", and
// ".caltop.txt.PID.N.tmp" when no copy holds the records' lock (one that holds it may be
// writing its table right now).
void RemoveLeftovers(const std::string& dir) {
  LockWait no_wait;
  no_wait.ms = 0;
  const FolderLock records_lock(dir, no_wait);
  std::vector<std::string> prefixes = {std::string(".") + kSavedGameFile + "."};
  if (records_lock.Held()) prefixes.push_back(std::string(".") + kHighScoreFile + ".");
  for (const std::string& entry : sys::Entries(dir)) {
    const std::string_view name = entry;
    for (const std::string& prefix : prefixes)
      if (name.size() > prefix.size() + 4 && name.substr(0, prefix.size()) == prefix &&
          name.substr(name.size() - 4) == ".tmp")
        sys::Remove(dir + entry);
  }
}

}  // namespace

std::uint32_t Crc32(std::string_view text) {
  return std::uint32_t(::crc32_z(0, reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

std::string FormatSavedGame(const SavedGame& game) {
  std::string text;
  text.reserve(6000);
  text += kIdentity;
  text += std::to_string(kSavedGameVersion) + "\nfield ";
  for (std::uint8_t cell : game.Cells) text += cell == kFreeCell ? '.' : char('0' + cell);
  text += "\nqueue " + std::to_string(game.CurrentPiece) + ' ' + std::to_string(game.NextPiece) +
          ' ' + std::to_string(game.ThirdPiece) + ' ' + std::to_string(game.PlacedPiece);
  text += "\nscore " + std::to_string(game.Score);
  text += "\nlevel " + std::to_string(game.Level);
  text += "\npieces " + std::to_string(game.PlayerMoves);
  text += "\ngenerator " + std::to_string(game.GeneratorPosition);
  for (std::uint64_t word : game.GeneratorWords) {
    text += ' ';
    AppendHex(text, word, 16);
  }
  text += "\ngame ";
  if (game.ending == Ending::Playing) text += "playing";
  if (game.ending == Ending::Over) text += "over";
  if (game.ending == Ending::Named) {
    text += "named ";
    AppendName(text, game.PanelName);
  }
  for (const HighScoreEntry& entry : game.Waiting) {
    text += "\nentry " + std::to_string(entry.score) + ' ';
    AppendName(text, entry.latin1Name);
  }
  if (game.Filed) {
    text += "\nfiled ";
    AppendHex(text, *game.Filed, 8);
  }
  text += '\n';
  const std::uint32_t check = Crc32(text);
  text += "check ";
  AppendHex(text, check, 8);
  text += '\n';
  return text;
}

std::optional<SavedGame> ParseSavedGame(std::span<const std::uint8_t> bytes, std::string* why) {
  const auto refuse = [why](const char* reason) {
    Refuse(why, reason);
    return std::nullopt;
  };
  // TRANSLATORS: this and the following are why a saved game was refused, said in
  // parentheses in "the saved game %s was refused (%s); ...".
  if (bytes.size() > kMaxSavedGameBytes) return refuse(N_("too large"));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  // The identity and version come first: a later format may check itself another way.
  const auto first_lf = text.find('\n');
  const std::string_view head = text.substr(0, first_lf);
  if (head.substr(0, kIdentity.size()) != kIdentity) return refuse(N_("not a saved game"));
  const auto version = ParseCount(head.substr(kIdentity.size()), kMaxCount);
  if (!version) return refuse(N_("not a saved game"));
  if (*version < 1 || *version > kSavedGameVersion) return refuse(N_("of another version"));

  // The checksum line closes the file and covers everything above it.
  if (text.empty() || text.back() != '\n') return refuse(N_("truncated"));
  const auto check_at = text.rfind('\n', text.size() - 2);
  if (check_at == std::string_view::npos) return refuse(N_("truncated"));
  Lines check_line(text.substr(check_at + 1));
  const auto check = check_line.Take("check");
  if (!check) return refuse(N_("truncated"));
  const auto stored = ParseHex(*check, 8);
  if (!stored) return refuse(N_("truncated"));
  const std::string_view body = text.substr(0, check_at + 1);
  if (*stored != Crc32(body)) return refuse(N_("its checksum does not match"));

  SavedGame game;
  Lines lines(body.substr(first_lf + 1));
  const auto field = lines.Take("field");
  if (!field || !ParseField(*field, game)) return refuse(N_("a cell of the field is out of range"));
  const bool full = std::find(game.Cells.begin(), game.Cells.end(), kFreeCell) == game.Cells.end();
  const auto queue = lines.Take("queue");
  if (!queue || !ParseQueue(*queue, game))
    return refuse(N_("a colour of the queue is out of range"));
  if (game.CurrentPiece == game.NextPiece || game.CurrentPiece == game.ThirdPiece ||
      game.NextPiece == game.ThirdPiece)
    return refuse(N_("the queue repeats a colour"));
  const auto score = lines.Take("score");
  const auto score_value = score ? ParseCount(*score, kMaxCount) : std::nullopt;
  if (!score_value) return refuse(N_("the score is out of range"));
  game.Score = *score_value;
  const auto level = lines.Take("level");
  const auto level_value = level ? ParseCount(*level, 10) : std::nullopt;
  if (!level_value || *level_value < 1) return refuse(N_("the level is out of range"));
  game.Level = *level_value;
  const auto pieces = lines.Take("pieces");
  const auto pieces_value = pieces ? ParseCount(*pieces, kMaxCount) : std::nullopt;
  if (!pieces_value) return refuse(N_("the count of pieces is out of range"));
  game.PlayerMoves = *pieces_value;
  // The piece placed last left the queue as the next two moved up: never one of them.
  if (game.PlayerMoves > 0 && (game.PlacedPiece == 0 || game.PlacedPiece == game.CurrentPiece ||
                               game.PlacedPiece == game.NextPiece))
    return refuse(N_("the placed piece cannot follow its queue"));
  const auto generator = lines.Take("generator");
  if (!generator || !ParseGenerator(*generator, game))
    return refuse(N_("the generator's state is malformed"));
  // A generator of all zeros (the oldest word counts only in part) would draw zeros forever.
  if (std::count_if(game.GeneratorWords.begin(), game.GeneratorWords.end(),
                    [](std::uint64_t w) { return w != 0; }) < 2)
    return refuse(N_("the generator's state is empty"));
  if (*version > 1) {
    const auto ending = lines.Take("game");
    if (!ending) return refuse(N_("the game's state is missing"));
    if (*ending == "over") {
      game.ending = Ending::Over;
    } else if (ending->substr(0, 6) == "named ") {
      const auto name = ParseName(ending->substr(6));
      if (!name) return refuse(N_("the waiting name is malformed"));
      game.ending = Ending::Named;
      game.PanelName = *name;
    } else if (*ending != "playing") {
      return refuse(N_("the game's state is malformed"));
    }
    while (const auto entry = lines.Take("entry")) {
      const auto words = Words(*entry);
      const auto score = words.size() == 2 ? ParseCount(words[0], kMaxCount) : std::nullopt;
      const auto name = words.size() == 2 ? ParseName(words[1]) : std::nullopt;
      if (!score || *score == 0 || !name) return refuse(N_("a waiting entry is malformed"));
      if (game.Waiting.size() == kMaxWaitingEntries) return refuse(N_("too many entries wait"));
      game.Waiting.push_back({*score, *name});
    }
    if (*version > 2)
      if (const auto filed = lines.Take("filed")) {
        const auto crc = ParseHex(*filed, 8);
        if (!crc || game.Waiting.empty())
          return refuse(N_("the mark of entries filed is malformed"));
        game.Filed = std::uint32_t(*crc);
      }
  }
  if (game.ending == Ending::Playing && full) return refuse(N_("the field is full"));
  if (HoldsARun(game.Cells)) return refuse(N_("a run of three stands on the field"));
  // Only a score that makes the table opens the name panel.
  if (game.ending == Ending::Named && game.Score == 0)
    return refuse(N_("the name panel waits without a score"));
  if (!lines.AtEnd()) return refuse(N_("a line is out of place"));
  return game;
}

// ---- The keeper ----

SavedGameKeeper::~SavedGameKeeper() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  if (lock_fd_ >= 0) sys::Close(lock_fd_);
}

bool SavedGameKeeper::Claimed() const {
  const std::lock_guard lock(mutex_);
  return lock_fd_ >= 0;
}

SavedGameKeeper::Claim SavedGameKeeper::Take(const std::string& dir, std::string* why) {
  if (Claimed()) return Claim::Taken;
  int fd = -1;
  const auto fail = [&](Claim result, const std::string& reason) {
    if (why) *why = reason;
    if (fd >= 0) sys::Close(fd);
    return result;
  };
  if (!MakeFolders(dir))
    return fail(Claim::Failed, Say(N_("could not make %s: %s"), {dir, std::strerror(errno)}));
  const std::string lock_path = dir + kSavedGameLock;
  // Not inherited: a browser started from the game must not hold the lock after it ends.
  fd = sys::OpenOrCreate(lock_path);
  if (fd < 0)
    return fail(Claim::Failed, Say(N_("could not open %s: %s"), {lock_path, std::strerror(errno)}));
  while (sys::TryLock(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return fail(Claim::HeldByAnotherCopy, {});
    return fail(Claim::Failed, Say(N_("could not lock %s: %s"), {lock_path, std::strerror(errno)}));
  }
  RemoveLeftovers(dir);
  const std::lock_guard lock(mutex_);
  dir_ = dir;
  lock_fd_ = fd;
  return Claim::Taken;
}

SavedGameKeeper::Loaded SavedGameKeeper::Load() {
  Loaded loaded;
  if (!Claimed()) return loaded;
  const FileHead head = ReadFileHead(dir_ + kSavedGameFile, kMaxSavedGameBytes + 1);
  {
    const std::lock_guard lock(mutex_);
    if (head.status == FileHead::Status::Missing)
      on_disk_ = Job{true, {}};
    else if (head.status == FileHead::Status::Ok)
      on_disk_ = Job{false, std::string(head.bytes.begin(), head.bytes.end())};
  }
  if (head.status == FileHead::Status::Missing) return loaded;
  if (head.status == FileHead::Status::Unreadable) {
    loaded.refused = N_("it cannot be read");
    return loaded;
  }
  std::string why;
  loaded.game = ParseSavedGame(head.bytes, &why);
  if (!loaded.game) loaded.refused = why;
  return loaded;
}

void SavedGameKeeper::SetAside(const std::string& reason) {
  if (!Claimed()) return;
  Flush();
  const std::string path = dir_ + kSavedGameFile, aside = dir_ + kSavedGameAside;
  {
    const std::lock_guard lock(mutex_);
    on_disk_.reset();
  }
  if (sys::Rename(path, aside) == 0)
    // TRANSLATORS: a line on the terminal: the saved game's file, why it was refused (one of
    // the reasons below), and where it now lies.
    Report(Say(N_("the saved game %s was refused (%s); moved aside to %s"),
               {path, Tr(reason.c_str()), aside}));
  else
    // TRANSLATORS: a line on the terminal: the file, why it was refused, the system's reason.
    Report(Say(N_("the saved game %s was refused (%s) and could not be moved aside: %s"),
               {path, Tr(reason.c_str()), std::strerror(errno)}));
}

namespace {

// The number N of "calvorin.game.N", or 0 when name is no such file.
int AsideNumber(std::string_view name) {
  constexpr std::string_view prefix = "calvorin.game.";
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 4 || digits[0] == '0' ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return std::stoi(std::string(digits));
}

}  // namespace

std::string SavedGameKeeper::KeepAside(SavedGame game, std::string* why) {
  if (!Claimed()) return {};
  game.Waiting.clear();
  game.Filed.reset();
  int n = 1;
  for (const std::string& entry : sys::Entries(dir_)) n = std::max(n, AsideNumber(entry) + 1);
  const std::string path = dir_ + kSavedGameFile + "." + std::to_string(n);
  const std::string text = FormatSavedGame(game);
  if (!WriteFileAtomically(
          path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), why))
    return {};
  return path;
}

std::optional<SavedGameKeeper::Aside> SavedGameKeeper::FindAside() const {
  if (!Claimed()) return std::nullopt;
  std::vector<int> numbers;
  for (const std::string& entry : sys::Entries(dir_))
    if (const int n = AsideNumber(entry)) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  for (int n : numbers) {
    const std::string path = dir_ + kSavedGameFile + "." + std::to_string(n);
    const FileHead head = ReadFileHead(path, kMaxSavedGameBytes + 1);
    if (head.status != FileHead::Status::Ok) continue;
    // One that does not load is left for a person to look at.
    if (auto game = ParseSavedGame(head.bytes)) return Aside{path, std::move(*game)};
  }
  return std::nullopt;
}

void SavedGameKeeper::RemoveAside(const std::string& path) {
  if (Claimed()) sys::Remove(path);
}

// The text is made here, on the caller's thread, so the game may change as soon as this returns.
void SavedGameKeeper::Keep(const SavedGame& game) {
  if (Claimed()) Hand({false, FormatSavedGame(game)});
}

void SavedGameKeeper::Forget() {
  // A Keep still waiting is replaced by this removal and never reaches the disk; one already being
  // written finishes first and its file is then removed.
  if (Claimed()) Hand({true, {}});
}

void SavedGameKeeper::Hand(Job job) {
  // Without a writer thread (the browser's page) the newest job is the only one: done now.
  if (!sys::kWriterThreads) {
    Do(job);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(job);
    if (!writer_.joinable()) writer_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

bool SavedGameKeeper::Flush(std::optional<std::chrono::milliseconds> limit) {
  std::unique_lock lock(mutex_);
  const auto done = [this] { return !waiting_ && !busy_; };
  if (!limit) {
    done_.wait(lock, done);
    return true;
  }
  return done_.wait_for(lock, *limit, done);
}

void SavedGameKeeper::Run() {
  sys::NameThisThread("calvorin-save");
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep until there is work: no wakeups while the game idles.
    wake_.wait(lock, [this] { return waiting_ || stop_; });
    if (!waiting_) return;  // stopping, nothing left to write
    const Job job = std::move(*waiting_);
    waiting_.reset();
    busy_ = true;
    lock.unlock();
    Do(job);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

std::size_t SavedGameKeeper::Writes() const {
  const std::lock_guard lock(mutex_);
  return writes_;
}

void SavedGameKeeper::Do(const Job& job) {
  {
    // Nothing changed since the last write: the disk is left alone (a score waiting for
    // another copy's lock hands the same game over at every try).
    const std::lock_guard lock(mutex_);
    if (on_disk_ && on_disk_->remove == job.remove && on_disk_->bytes == job.bytes) return;
    ++writes_;
  }
  std::string path;
  {
    const std::lock_guard lock(mutex_);
    path = dir_ + kSavedGameFile;
  }
  std::string error;
  bool ok = true;
  if (job.remove) {
    ok = sys::Remove(path) == 0 || errno == ENOENT;
    if (!ok) error = Say(N_("could not remove %s: %s"), {path, std::strerror(errno)});
  } else {
    ok = WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(job.bytes.data()), job.bytes.size()),
        &error);
  }
  // Said once while the failures last, not after every move.
  if (!ok && !failing_) Report(error);
  failing_ = !ok;
  const std::lock_guard lock(mutex_);
  if (ok)
    on_disk_ = job;
  else
    on_disk_.reset();
}

}  // namespace records
