// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the records' folders, making them, and the one-time copy from beside the program.
#include "records/location.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "records/file_system.h"
#include "records/highscores.h"
#include "records/options.h"
#include "records/prefs.h"
#include "records/record_file.h"

namespace records {

namespace {

bool Absolute(const std::string& path) {
  return sys::IsAbsolute(path);
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The largest file of each kind that is worth copying: anything larger loads as damaged.
constexpr std::size_t kMaxOptionsBytes = 4096;
constexpr std::size_t kMaxPrefsBytes = 4096;

}  // namespace

HomeFolders HomeFoldersFromEnvironment() {
  const sys::PlayerFolders homes = sys::PlayerFoldersOfThisUser();
  return {homes.home, homes.configHome, homes.dataHome};
}

RecordFolders ChooseRecordFolders(const std::string& programDir, bool installed, bool writable,
                                  const HomeFolders& homes) {
  if (!installed && writable) return {programDir, programDir};
  const bool home = Absolute(homes.home);
  auto base = [&](const std::string& xdg, const char* fallback) -> std::string {
    if (Absolute(xdg)) return WithSlash(xdg);
    return home ? WithSlash(homes.home) + fallback : "";
  };
  const std::string config = base(homes.configHome, ".config/");
  const std::string data = base(homes.dataHome, ".local/share/");
  return {config.empty() ? programDir : config + sys::kOwnFolder,
          data.empty() ? programDir : data + sys::kOwnFolder};
}

bool FolderWritable(const std::string& dir) {
  return sys::CanCreateFilesIn(dir);
}

bool MakeFolders(const std::string& dir) {
  std::string path;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t slash = dir.find('/', at + 1);
    path = dir.substr(0, slash);
    at = slash;
    if (path.empty() || path == "/") continue;
    if (sys::MakeFolder(path) != 0 && errno != EEXIST) return false;
  }
  return sys::IsFolder(dir);
}

void CopyRecordsOver(const std::string& programDir, const RecordFolders& to) {
  struct File {
    const char* name;
    const std::string& folder;
    std::size_t limit;
  };
  const File files[] = {{kOptionsFile, to.options, kMaxOptionsBytes},
                        {kPrefsFile, to.options, kMaxPrefsBytes},
                        {kHighScoreFile, to.scores, kMaxHighScoreFileBytes}};
  // Once per folder, decided by the folder's own marker rather than by whether it exists
  // (the data folder is made at the first start, for the lock of the game in progress): a
  // folder that was copied into, or that holds a record already, is never copied into, so a
  // file the player deleted there stays deleted.
  const auto present = [](const std::string& path) {
    return ReadFileHead(path, 0).status != FileHead::Status::Missing;
  };
  for (const std::string* folder : {&to.options, &to.scores}) {
    if (*folder == programDir || (folder == &to.scores && to.scores == to.options)) continue;
    const std::string marker = *folder + kCopiedOverMarker;
    const auto mark = [&] {
      const std::string from = "copied over from " + programDir + "\n";
      WriteFileAtomically(
          marker, std::span(reinterpret_cast<const std::uint8_t*>(from.data()), from.size()));
    };
    const auto holds_records = [&] {
      for (const File& f : files)
        if (f.folder == *folder && present(*folder + f.name)) return true;
      return false;
    };
    if (present(marker)) continue;
    // Records there already are the player's: marked, so that deleting them later brings
    // nothing back.
    if (holds_records()) {
      mark();
      continue;
    }
    std::vector<std::pair<std::string, FileHead>> copies;
    for (const File& f : files) {
      if (f.folder != *folder) continue;
      FileHead source = ReadFileHead(programDir + f.name, f.limit + 1);
      if (source.status == FileHead::Status::Ok && source.bytes.size() <= f.limit)
        copies.emplace_back(*folder + f.name, std::move(source));
    }
    if (copies.empty()) continue;  // nothing to take over: the folder waits for a first save
    if (!MakeFolders(*folder)) continue;
    // Of two copies starting at once, the first to lock the folder copies.
    const FolderLock lock(*folder);
    if (present(marker) || holds_records()) continue;
    for (const auto& [target, source] : copies) WriteFileAtomically(target, source.bytes);
    mark();
  }
}

}  // namespace records
