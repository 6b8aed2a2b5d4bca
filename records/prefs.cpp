// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file beside the options file, and its writer thread.
#include "records/prefs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>

#include "records/file_system.h"
#include "records/highscores.h"
#include "records/location.h"
#include "records/record_file.h"

namespace records {

namespace {

// Far more than the file ever holds: a file larger than this is read only this far.
constexpr std::size_t kMaxPrefsBytes = 4096;

// Far beyond any screen, and small enough that a sum of two never overflows.
constexpr int kMaxCoordinate = 1 << 20;

// A title bar taller than this is no title bar.
constexpr int kMaxCaption = 256;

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

bool ValidMonitorId(std::string_view id) {
  if (id.empty() || id.size() > kMaxMonitorId) return false;
  return std::none_of(id.begin(), id.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

// "X Y WIDTH HEIGHT ID": the ID is the rest of the line, spaces and all.
bool ParsePlace(std::string_view text, WindowPlace& out) {
  int values[4] = {};
  static constexpr int kLow[4] = {-kMaxCoordinate, -kMaxCoordinate, kMinWindowWidth,
                                  kMinWindowHeight};
  for (int i = 0; i < 4; ++i) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return false;
    if (!ParseNumber(text.substr(0, space), kLow[i], kMaxCoordinate, values[i])) return false;
    text.remove_prefix(space + 1);
  }
  if (!ValidMonitorId(text)) return false;
  out = {std::string(text), values[0], values[1], values[2], values[3]};
  return true;
}

// A name in UTF-8 into Latin-1, as the table keeps names; nothing when it is not a name the
// name field could have taken.
std::optional<std::string> NameFromUtf8(std::string_view utf8) {
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c = b;
    if (b >= 0x80) {
      // Latin-1 needs two bytes at most: C2 or C3, then a continuation byte.
      if ((b != 0xC2 && b != 0xC3) || i + 1 >= utf8.size()) return std::nullopt;
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = char32_t(((b & 0x1F) << 6) | (next & 0x3F));
      ++i;
    }
    ++i;
    if (!IsLatin1Name(c)) return std::nullopt;
    latin1 += char(c);
  }
  if (latin1.empty() || latin1.size() > kMaxNameLength) return std::nullopt;
  return latin1;
}

std::string NameToUtf8(std::string_view latin1) {
  std::string utf8;
  for (const char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      utf8 += ch;
    } else {
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

}  // namespace

const WindowPlace* Prefs::PlaceOn(std::string_view id) const {
  for (const WindowPlace& p : Places)
    if (p.monitor == id) return &p;
  return nullptr;
}

bool Prefs::KeepPlace(const WindowPlace& place) {
  if (!Places.empty() && Places.front() == place) return false;
  std::erase_if(Places, [&](const WindowPlace& p) { return p.monitor == place.monitor; });
  Places.insert(Places.begin(), place);
  if (Places.size() > kMaxWindowPlaces) Places.resize(kMaxWindowPlaces);
  return true;
}

Prefs ParsePrefs(std::string_view text) {
  Prefs prefs;
  // The old place's four values, each kept only when whole and in range.
  int old[4] = {};
  bool have[4] = {};
  struct OldKey {
    std::string_view name;
    int low, high;
  };
  static constexpr OldKey kOldKeys[4] = {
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
    if (line.starts_with("monitor=")) {
      const std::string_view id = line.substr(8);
      if (ValidMonitorId(id)) prefs.Monitor = std::string(id);
    }
    WindowPlace place;
    if (line.starts_with("place=") && ParsePlace(line.substr(6), place) &&
        !prefs.PlaceOn(place.monitor) && prefs.Places.size() < kMaxWindowPlaces)
      prefs.Places.push_back(std::move(place));
    int caption = 0;
    if (line.starts_with("caption=") && ParseNumber(line.substr(8), 0, kMaxCaption, caption))
      prefs.CaptionHeight = caption;
    if (line.starts_with("name="))
      if (auto name = NameFromUtf8(line.substr(5))) prefs.LastName = *name;
    for (int i = 0; i < 4; ++i) {
      const OldKey& key = kOldKeys[i];
      if (line.starts_with(key.name))
        have[i] = ParseNumber(line.substr(key.name.size()), key.low, key.high, old[i]);
    }
  }
  // An old file's place counts only while no place of the new kind is there.
  if (have[0] && have[1] && have[2] && have[3] && prefs.Places.empty()) {
    prefs.OldX = old[0];
    prefs.OldY = old[1];
    prefs.OldWidth = old[2];
    prefs.OldHeight = old[3];
  }
  return prefs;
}

std::string FormatPrefs(const Prefs& prefs) {
  std::string text = std::string("clear_view=") + (prefs.ClearView ? "1" : "0") + "\n";
  // A player who never left the whole screen, on one monitor, keeps the file of one line.
  if (prefs.Windowed || !prefs.Places.empty())
    text += std::string("window=") + (prefs.Windowed ? "1" : "0") + "\n";
  if (!prefs.Monitor.empty()) text += "monitor=" + prefs.Monitor + "\n";
  for (const WindowPlace& p : prefs.Places)
    text += "place=" + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
            std::to_string(p.width) + " " + std::to_string(p.height) + " " + p.monitor + "\n";
  if (prefs.CaptionHeight > 0) text += "caption=" + std::to_string(prefs.CaptionHeight) + "\n";
  if (!prefs.LastName.empty()) text += "name=" + NameToUtf8(prefs.LastName) + "\n";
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

PrefsWriter::~PrefsWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void PrefsWriter::Keep(const Prefs& prefs, const std::string& dir) {
  // Without a writer thread (the browser's page) the newest job is the only one: done now.
  if (!sys::kWriterThreads) {
    Write(Job{prefs, dir});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    waiting_ = Job{prefs, dir};
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

bool PrefsWriter::Flush(std::optional<std::chrono::milliseconds> limit) {
  std::unique_lock lock(mutex_);
  const auto done = [this] { return !waiting_ && !busy_; };
  if (!limit) {
    done_.wait(lock, done);
    return true;
  }
  return done_.wait_for(lock, *limit, done);
}

std::size_t PrefsWriter::Writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void PrefsWriter::Run() {
  sys::NameThisThread("calvorin-prefs");
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep until there is work: no wakeups while the game idles.
    wake_.wait(lock, [this] { return waiting_ || stop_; });
    if (!waiting_) return;  // stopping, nothing left to write
    const Job job = std::move(*waiting_);
    waiting_.reset();
    busy_ = true;
    lock.unlock();
    const bool ok = Save(job);
    lock.lock();
    Written(job, ok);
    busy_ = false;
    done_.notify_all();
  }
}

bool PrefsWriter::Save(const Job& job) const {
  std::string error;
  MakeFolders(job.dir);
  const bool ok = SavePrefs(job.prefs, job.dir, &error);
  // Said once while the failures into one folder last, not at every move of the window.
  if (!ok && (!failing_ || job.dir != failing_dir_))
    std::fprintf(stderr, "calvorin: %s\n", error.c_str());
  return ok;
}

void PrefsWriter::Written(const Job& job, bool ok) {
  failing_ = !ok;
  failing_dir_ = job.dir;
  ++writes_;
}

void PrefsWriter::Write(const Job& job) {
  const bool ok = Save(job);
  std::lock_guard lock(mutex_);
  Written(job, ok);
}

}  // namespace records
