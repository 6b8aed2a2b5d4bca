// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide state of both windows, and where the program's files lie.
#include "screen/program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/i18n.h"
#include "records/file_system.h"
#include "records/location.h"
#include "records/saved_game.h"
#include "screen/links.h"

ProgramState program;

namespace {

void Report(const std::string& error) {
  std::fprintf(stderr, "calvorin: %s\n", error.c_str());
}

}  // namespace

std::recursive_mutex& SavingLock() {
  static std::recursive_mutex lock;
  return lock;
}

void SaveUnsavedScores(int lock_wait_ms) {
  const std::lock_guard hold(SavingLock());
  program.ScoresWaitForLock = program.ScoresSaveFailed = false;
  if (program.UnsavedScores.empty()) return;
  std::string error, warning, notice;
  bool busy = false;
  records::HighScoreTable table = program.StoredHighScores;
  records::MakeFolders(program.ScoresDir);
  records::LockWait wait;
  wait.ms = lock_wait_ms;
  const auto mark = [](const std::string& text) {
    if (program.MarkScoresFiled) program.MarkScoresFiled(records::Crc32(text));
    if (program.FilingStep) program.FilingStep("marked");
  };
  const bool saved = records::InsertHighScores(table, program.UnsavedScores, program.ScoresDir,
                                               &error, &warning, wait, &busy, &notice, mark);
  if (saved && program.FilingStep) program.FilingStep("replaced");
  if (!notice.empty()) Report(notice);
  program.highscores = table;
  if (saved) {
    program.StoredHighScores = table;
    program.UnsavedScores.clear();
    program.WaitSaid = program.FailureSaid = false;
    return;
  }
  if (busy) {
    // Tried again and again until the other copy lets go: said once.
    program.ScoresWaitForLock = true;
    // TRANSLATORS: a line on the terminal; %s says which folder's lock another copy holds.
    if (!program.WaitSaid)
      Report(platform::Formatted(_("%s; the score waits and is saved when the other copy lets go"),
                                 warning));
    program.WaitSaid = true;
    return;
  }
  // Tried again now and then; said once while it keeps failing.
  program.ScoresSaveFailed = true;
  if (program.FailureSaid) return;
  program.FailureSaid = true;
  if (!warning.empty()) Report(warning);
  Report(error);
}

void UseFolder(const std::string& dir) {
  program.ProgramDir = program.OptionsDir = program.ScoresDir = dir;
  program.HelpPage = screen::HelpPageFor(dir, platform::CatalogLanguage());
}

namespace {

// The folder of a copy's program, ending with '/'.
std::string FolderOf(const std::string& exe) {
  return exe.substr(0, exe.find_last_of('/') + 1);
}

// An installed copy's data folder (help pages, marker), ending with '/'; empty for a portable
// copy, which has no marker there.
std::string InstalledDataFolder(const std::string& programDir) {
  using records::sys::PathOf;
  const std::string data =
      records::sys::Utf8Of(PathOf(programDir + CALVORIN_DATA_FROM_PROGRAM "/").lexically_normal());
  std::error_code error;
  return std::filesystem::is_regular_file(PathOf(data + kInstalledMarker), error) ? data : "";
}

}  // namespace

std::string LocaleFolder(const std::string& exe) {
  const std::string dir = FolderOf(exe);
  if (InstalledDataFolder(dir).empty()) return dir + "locale";
  return records::sys::Utf8Of(
      records::sys::PathOf(dir + CALVORIN_LOCALE_FROM_PROGRAM).lexically_normal());
}

void LocateFiles(const std::string& exe) {
  UseFolder(FolderOf(exe));
  const std::string data = InstalledDataFolder(program.ProgramDir);
  const bool installed = !data.empty();
  if (installed) program.HelpPage = screen::HelpPageFor(data, platform::CatalogLanguage());
  const records::RecordFolders folders = records::ChooseRecordFolders(
      program.ProgramDir, installed, records::FolderWritable(program.ProgramDir),
      records::HomeFoldersFromEnvironment());
  records::CopyRecordsOver(program.ProgramDir, folders);
  program.OptionsDir = folders.options;
  program.ScoresDir = folders.scores;
}

int ChooseScale(int requested, int width, int height) {
  const int fits = std::max(1, std::min(width / kPlayWidth, height / kPlayHeight));
  if (requested <= 0 || requested == fits) {
    program.ScaleFallbackSaid = 0;
    return fits;
  }
  if (requested < fits) {
    program.ScaleFallbackSaid = 0;
    return requested;
  }
  // A window that changes size lays itself out again each time: the same outcome is not
  // said again.
  if (program.ScaleFallbackSaid != fits) {
    char line[256];
    std::snprintf(line, sizeof line, _("a scale of %d does not fit a %d x %d window; using %d"),
                  requested, width, height, fits);
    Report(line);
  }
  program.ScaleFallbackSaid = fits;
  return fits;
}

int ParseScale(const char* text) {
  if (!text || !*text) return 0;
  long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    if (value > kMaxScale) return 0;
  }
  return int(value);
}

platform::Rect FirstWindowPlace(platform::Rect work, int requested_scale) {
  int scale = std::max(1, std::min((work.w - kFrameAllowanceWidth) / kPlayWidth,
                                   (work.h - kFrameAllowanceHeight) / kPlayHeight));
  if (requested_scale > 0) scale = std::min(scale, requested_scale);
  const int width = kPlayWidth * scale, height = kPlayHeight * scale;
  // Centred; on a work area smaller than the window, from its top-left corner, so that the
  // caption stays within reach.
  return {work.x + std::max(0, (work.w - width) / 2), work.y + std::max(0, (work.h - height) / 2),
          width, height};
}

std::size_t MonitorOf(const std::vector<platform::Monitor>& monitors, platform::Rect r) {
  std::size_t best = 0;
  long best_area = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const platform::Rect common = platform::Intersect(monitors[i].bounds, r);
    const long area = common.Empty() ? 0 : long(common.w) * common.h;
    if (area > best_area) {
      best = i;
      best_area = area;
    }
  }
  return best;
}

std::string MonitorId(const std::vector<platform::Monitor>& monitors, std::size_t index) {
  const platform::Monitor& m = monitors[index];
  const bool unique = std::count_if(monitors.begin(), monitors.end(),
                                    [&](const auto& other) { return other.name == m.name; }) == 1;
  if (!m.name.empty() && unique) return m.name;
  const platform::Rect& b = m.bounds;
  const std::string bounds = std::to_string(b.w) + "x" + std::to_string(b.h) + "+" +
                             std::to_string(b.x) + "+" + std::to_string(b.y);
  return m.name.empty() ? bounds : m.name + "@" + bounds;
}

std::optional<std::size_t> FindMonitor(const std::vector<platform::Monitor>& monitors,
                                       const std::string& id) {
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (MonitorId(monitors, i) == id) return i;
  return std::nullopt;
}

bool WithinReach(const std::vector<platform::Monitor>& monitors, platform::Rect r, int caption) {
  // The play area, centred in the window at the largest scale it takes there.
  const int scale = std::max(1, std::min(r.w / kPlayWidth, r.h / kPlayHeight));
  const platform::Rect play{r.x + (r.w - kPlayWidth * scale) / 2,
                            r.y + (r.h - kPlayHeight * scale) / 2, kPlayWidth * scale,
                            kPlayHeight * scale};
  long on_work = 0;
  for (const platform::Monitor& m : monitors) {
    const platform::Rect common = platform::Intersect(play, m.work_area);
    if (!common.Empty()) on_work += long(common.w) * common.h;
  }
  if (2 * on_work < long(play.w) * play.h) return false;
  return std::any_of(monitors.begin(), monitors.end(), [&](const platform::Monitor& m) {
    const platform::Rect& work = m.work_area;
    const bool whole_height = r.y - caption >= work.y && r.y <= work.y + work.h;
    const int across = std::min(r.x + r.w, work.x + work.w) - std::max(r.x, work.x);
    const bool fits = r.w <= work.w && r.h + caption <= work.h;
    return whole_height && across >= std::min(kGraspWidth, r.w) && fits;
  });
}

platform::Rect BroughtWithinReach(platform::Rect work, platform::Rect r, int caption,
                                  int requested_scale) {
  if (r.w > work.w || r.h + caption > work.h) {
    int scale =
        std::max(1, std::min(work.w / kPlayWidth, std::max(0, work.h - caption) / kPlayHeight));
    if (requested_scale > 0) scale = std::min(scale, requested_scale);
    r.w = kPlayWidth * scale;
    r.h = kPlayHeight * scale;
  }
  // Centred with its title bar; on a work area too small even for that, from its top-left
  // corner, so that the caption stays within reach.
  r.x = work.x + std::max(0, (work.w - r.w) / 2);
  r.y = work.y + caption + std::max(0, (work.h - caption - r.h) / 2);
  return r;
}

int ScaleFromEnvironment(const char* value) {
  if (!value || !*value) return 0;
  const int scale = ParseScale(value);
  if (scale == 0) {
    // TRANSLATORS: keep CALVORIN_SCALE as it is.
    Report(platform::Formatted(_("CALVORIN_SCALE takes a whole number from 1 to 1000, not "
                                 "'%.40s'; the largest scale that fits is used"),
                               value));
  }
  return scale;
}

void SaveOptions() {
  std::string error, notice;
  records::MakeFolders(program.OptionsDir);
  if (!records::SaveOptions(program.options, program.OptionsDir, &error, &notice)) Report(error);
  if (!notice.empty()) Report(notice);
}

namespace {

records::PrefsWriter& PrefsWriter() {
  static records::PrefsWriter writer;
  return writer;
}

}  // namespace

void SavePrefs() {
  PrefsWriter().Keep(program.prefs, program.OptionsDir);
}

void FlushPrefs() {
  PrefsWriter().Flush();
}

void FlushPrefsAtTheEnd() {
  PrefsWriter().Flush(std::chrono::milliseconds(kPrefsFlushMs));
}

void ToggleClearView() {
  program.prefs.ClearView = !program.prefs.ClearView;
  SavePrefs();
  if (program.ClearViewChanged) program.ClearViewChanged();
}

void LoadHighScores() {
  const std::lock_guard hold(SavingLock());
  if (program.UnsavedScores.empty())
    program.highscores = program.StoredHighScores = records::LoadHighScores(program.ScoresDir);
  else
    SaveUnsavedScores(kWindowLockWaitMs);  // reads the file again too
}

void EnterHighScore(std::int32_t score, const std::string& latin1Name, int lock_wait_ms) {
  const std::lock_guard hold(SavingLock());
  program.UnsavedScores.push_back({score, latin1Name});
  SaveUnsavedScores(lock_wait_ms);
}
