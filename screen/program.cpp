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

// Holds the state both windows share and the functions that fill it and keep it in step with the
// files. LocateFiles settles the folders first, since saving and loading build on OptionsDir and
// ScoresDir. Scores go through one path: a finished game joins a queue of unsaved entries, and the
// queue is emptied only when a save succeeds, so a later save or reload enters the leftovers
// again. The window functions are plain arithmetic on rectangles, with scales counted in
// twentieths.
ProgramState program;

namespace {

// The message goes in as an argument, not as the format, so a percent sign in a path or error text
// is printed as it stands.
void Report(const std::string& error) {
  std::fprintf(stderr, "calvorin: %s\n", error.c_str());
}

}  // namespace

// Recursive because EnterHighScore and LoadHighScores already hold it when they call
// SaveUnsavedScores, which takes it again on the same thread.
std::recursive_mutex& SavingLock() {
  static std::recursive_mutex lock;
  return lock;
}

void SaveUnsavedScores(int lock_wait_ms) {
  const std::lock_guard hold(SavingLock());
  // Cleared before the early return, so that an empty queue leaves no request for another try
  // behind.
  program.ScoresWaitForLock = program.ScoresSaveFailed = false;
  if (program.UnsavedScores.empty()) return;
  std::string error, warning, notice;
  bool busy = false;
  // Starts from the table as stored, not as shown: the shown one may already contain the unsaved
  // entries, and they are about to be inserted.
  records::HighScoreTable table = program.StoredHighScores;
  records::MakeFolders(program.ScoresDir);
  records::LockWait wait;
  wait.ms = lock_wait_ms;
  // Handed to InsertHighScores to be called with the new file's text. The checksum is passed on
  // first and the "marked" step reported after it, so an observer of that step finds the mark
  // made.
  const auto mark = [](const std::string& text) {
    if (program.MarkScoresFiled) program.MarkScoresFiled(records::Crc32(text));
    if (program.FilingStep) program.FilingStep("marked");
  };
  const bool saved = records::InsertHighScores(table, program.UnsavedScores, program.ScoresDir,
                                               &error, &warning, wait, &busy, &notice, mark);
  if (saved && program.FilingStep) program.FilingStep("replaced");
  if (!notice.empty()) Report(notice);
  // Taken over after a failure as well, so the players see their waiting scores; StoredHighScores
  // changes only on success.
  program.highscores = table;
  if (saved) {
    program.StoredHighScores = table;
    program.UnsavedScores.clear();
    // A success ends the spell of trouble, so the next wait or failure is reported anew.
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
  // The flag for another try is set above this return; only the message is held back.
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
  // "/opt/game/calvorin" gives "/opt/game/". Without a slash, npos + 1 wraps to 0 and the folder
  // is empty, which makes the joined paths relative to the working directory.
  return exe.substr(0, exe.find_last_of('/') + 1);
}

// An installed copy's data folder (help pages, marker), ending with '/'; empty for a portable
// copy, which has no marker there.
std::string InstalledDataFolder(const std::string& programDir) {
  using records::sys::PathOf;
  // Normalising works on the text alone: "/usr/bin/" with "../share/calvorin" becomes
  // "/usr/share/calvorin/". The slash added at the end survives it, so the marker's name can be
  // appended directly.
  const std::string data =
      records::sys::Utf8Of(PathOf(programDir + CALVORIN_DATA_FROM_PROGRAM "/").lexically_normal());
  std::error_code error;
  // With the error_code overload a missing or unreachable marker yields false instead of an
  // exception, and the copy counts as portable.
  return std::filesystem::is_regular_file(PathOf(data + kInstalledMarker), error) ? data : "";
}

}  // namespace

std::string LocaleFolder(const std::string& exe) {
  const std::string dir = FolderOf(exe);
  if (InstalledDataFolder(dir).empty()) return dir + "locale";
  return records::sys::Utf8Of(
      records::sys::PathOf(dir + CALVORIN_LOCALE_FROM_PROGRAM).lexically_normal());
}

// UseFolder first points everything at the program's own folder; the help page and the two record
// folders are then replaced as the kind of copy demands. Old records are copied over before the
// new folders come into force.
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

// The tighter direction decides: 1920 x 1080 gives min(1920 / 40, 1080 / 30) = min(48, 36) = 36, a
// scale of 1.8. Negative sizes count as 0, and the result never drops below 1, even where the play
// area does not fit.
platform::Scale FittingScale(int width, int height) {
  // 800 x 600 at n/20 is 40n x 30n.
  constexpr int kWidthStep = kPlayWidth / platform::Scale::kUnit;
  constexpr int kHeightStep = kPlayHeight / platform::Scale::kUnit;
  return {std::max(platform::Scale::kUnit,
                   std::min(std::max(0, width) / kWidthStep, std::max(0, height) / kHeightStep))};
}

// A choice equal to the largest fitting scale is accepted. Asking for 2 (40) in a 1920 x 1080
// window, where 36 fits, is reported and yields 1.8.
platform::Scale ChooseScale(std::optional<platform::Scale> requested, int width, int height) {
  const platform::Scale fits = FittingScale(width, height);
  if (!requested || requested->n <= fits.n) {
    program.ScaleFallbackSaid = false;
    return requested ? *requested : fits;
  }
  // A window that changes size lays itself out again at every step: said once.
  if (!program.ScaleFallbackSaid) {
    char line[256];
    std::snprintf(line, sizeof line, _("a scale of %s does not fit a %d x %d window; using %s"),
                  platform::ScaleText(*requested).c_str(), width, height,
                  platform::ScaleText(fits).c_str());
    Report(line);
  }
  program.ScaleFallbackSaid = true;
  return fits;
}

// "2.35" is read as whole 2 and hundredths 30 + 5, so n = 2 * 20 + 35 / 5 = 47. "1.82" is refused,
// as 82 is no multiple of 5.
std::optional<platform::Scale> ParseScale(const char* text) {
  if (!text) return std::nullopt;
  // Whole part, then at most two decimals that are a multiple of 0.05; zeros after them
  // change nothing ("1.50").
  const char* p = text;
  long whole = 0;
  if (*p < '0' || *p > '9') return std::nullopt;
  for (; *p >= '0' && *p <= '9'; ++p) {
    whole = whole * 10 + (*p - '0');
    // Checked at each digit, so a long row of digits is refused before whole can overflow.
    if (whole > kMaxScale) return std::nullopt;
  }
  int hundredths = 0;
  if (*p == '.') {
    ++p;
    if (*p < '0' || *p > '9') return std::nullopt;
    for (int digit = 0; *p >= '0' && *p <= '9'; ++p, ++digit) {
      // The first decimal counts tenfold, so "1.8" means 80 hundredths and not 8.
      if (digit < 2)
        hundredths += (*p - '0') * (digit == 0 ? 10 : 1);
      else if (*p != '0')
        return std::nullopt;
    }
  }
  if (*p != '\0' || hundredths % 5 != 0) return std::nullopt;
  const long n = whole * platform::Scale::kUnit + hundredths / 5;
  // The range is tested again with the decimals included: "0.95" gives 19 and "1000.05" gives
  // 20001, both refused.
  if (n < platform::Scale::kUnit || n > long(kMaxScale) * platform::Scale::kUnit)
    return std::nullopt;
  return platform::Scale{int(n)};
}

platform::Rect FirstWindowPlace(platform::Rect work,
                                std::optional<platform::Scale> requested_scale) {
  platform::Scale scale =
      FittingScale(work.w - kFrameAllowanceWidth, work.h - kFrameAllowanceHeight);
  // The player's choice can only lower the scale here; a larger one is cut to what fits, without a
  // message.
  if (requested_scale) scale.n = std::min(scale.n, requested_scale->n);
  const int width = scale.Size(kPlayWidth), height = scale.Size(kPlayHeight);
  // Centred; on a work area smaller than the window, from its top-left corner, so that the
  // caption stays within reach.
  return {work.x + std::max(0, (work.w - width) / 2), work.y + std::max(0, (work.h - height) / 2),
          width, height};
}

// Compares the shared areas. The strict comparison lets the earlier monitor win a tie, and the
// widening to long comes before the multiplication.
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

// index must be valid for monitors. The whole list is needed because the form of the ID depends on
// whether another monitor bears the same name.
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

// IDs are worked out afresh from the present list, so a plain name remembered for a lone monitor
// no longer matches once a second one of that name is attached.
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
  // Summed over the monitors, so a play area split between two of them still counts in full.
  long on_work = 0;
  for (const platform::Monitor& m : monitors) {
    const platform::Rect common = platform::Intersect(play, m.work_area);
    if (!common.Empty()) on_work += long(common.w) * common.h;
  }
  // Doubling avoids a division: a play area of 800 x 600 has 480000 pixels and needs 240000 of
  // them on work areas.
  if (2 * on_work < long(play.w) * play.h) return false;
  return std::any_of(monitors.begin(), monitors.end(), [&](const platform::Monitor& m) {
    const platform::Rect& work = m.work_area;
    // r excludes the title bar, which spans from r.y - caption to r.y.
    const bool whole_height = r.y - caption >= work.y && r.y <= work.y + work.h;
    // Negative when window and work area lie side by side without touching, which then fails the
    // test below.
    const int across = std::min(r.x + r.w, work.x + work.w) - std::max(r.x, work.x);
    const bool fits = r.w <= work.w && r.h + caption <= work.h;
    return whole_height && across >= std::min(kGraspWidth, r.w) && fits;
  });
}

platform::Rect BroughtWithinReach(platform::Rect work, platform::Rect r, int caption,
                                  std::optional<platform::Scale> requested_scale) {
  // The size is kept when window and title bar both fit; only otherwise is it computed anew, with
  // the caption's height set aside.
  if (r.w > work.w || r.h + caption > work.h) {
    platform::Scale scale = FittingScale(work.w, work.h - caption);
    if (requested_scale) scale.n = std::min(scale.n, requested_scale->n);
    r.w = scale.Size(kPlayWidth);
    r.h = scale.Size(kPlayHeight);
  }
  // Centred with its title bar; on a work area too small even for that, from its top-left
  // corner, so that the caption stays within reach.
  r.x = work.x + std::max(0, (work.w - r.w) / 2);
  // With a work area of 1080 from y = 0, a caption of 32 and a height of 600, y is 32 + 448 / 2 =
  // 256, leaving 224 pixels above the caption and below the window.
  r.y = work.y + caption + std::max(0, (work.h - caption - r.h) / 2);
  return r;
}

// An empty value counts as unset and brings no message.
std::optional<platform::Scale> ScaleFromEnvironment(const char* value) {
  if (!value || !*value) return std::nullopt;
  const std::optional<platform::Scale> scale = ParseScale(value);
  if (!scale) {
    // TRANSLATORS: keep CALVORIN_SCALE as it is.
    Report(platform::Formatted(_("CALVORIN_SCALE takes a number from 1 to 1000 in steps of "
                                 "0.05, not '%.40s'; the largest scale that fits is used"),
                               value));
  }
  return scale;
}

// The notice is reported whether or not the write succeeded, the error only when it failed.
void SaveOptions() {
  std::string error, notice;
  records::MakeFolders(program.OptionsDir);
  if (!records::SaveOptions(program.options, program.OptionsDir, &error, &notice)) Report(error);
  if (!notice.empty()) Report(notice);
}

namespace {

// Built at first use and shared, so a flush waits on the same writer that SavePrefs hands its work
// to.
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

// The new value is in place and handed to the writer before the callback runs, so the windows
// redraw from the switched state.
void ToggleClearView() {
  program.prefs.ClearView = !program.prefs.ClearView;
  SavePrefs();
  if (program.ClearViewChanged) program.ClearViewChanged();
}

// With entries waiting, a plain read would drop them from the shown table, so the save path is
// taken instead.
void LoadHighScores() {
  const std::lock_guard hold(SavingLock());
  if (program.UnsavedScores.empty())
    program.highscores = program.StoredHighScores = records::LoadHighScores(program.ScoresDir);
  else
    SaveUnsavedScores(kWindowLockWaitMs);  // reads the file again too
}

// Queued before the save is tried: whatever the save's outcome, the entry is lost from the queue
// only once it is stored.
void EnterHighScore(std::int32_t score, const std::string& latin1Name, int lock_wait_ms) {
  const std::lock_guard hold(SavingLock());
  program.UnsavedScores.push_back({score, latin1Name});
  SaveUnsavedScores(lock_wait_ms);
}
