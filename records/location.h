// SPDX-License-Identifier: GPL-3.0-or-later
// Where the two record files live: beside a copy run from its own folder, or in the player's
// XDG folders for an installed copy and for one whose folder cannot be written.
#pragma once

#include <string>

namespace records {

// The folders of calvorin.ini and caltop.txt, each ending with '/'.
struct RecordFolders {
  std::string options;
  std::string scores;
  bool operator==(const RecordFolders&) const = default;
};

// What the environment says about the player's folders, as read (empty when unset). On
// Windows both XDG folders are the roaming application data folder (the known-folder call,
// %APPDATA% only when that gives nothing), home the profile folder, and the program's own
// folder there is Calvorin/.
struct HomeFolders {
  std::string home;        // $HOME, or the password database's when that is unset or relative
  std::string configHome;  // $XDG_CONFIG_HOME
  std::string dataHome;    // $XDG_DATA_HOME
};
HomeFolders HomeFoldersFromEnvironment();

// A portable copy (not installed, its folder writable) keeps both files in programDir. Any
// other keeps calvorin.ini in configHome/calvorin/ and caltop.txt in dataHome/calvorin/; an
// XDG variable that is empty or relative counts as unset, giving home/.config and
// home/.local/share. Without an absolute home either, the files stay in programDir.
RecordFolders ChooseRecordFolders(const std::string& programDir, bool installed, bool writable,
                                  const HomeFolders& homes);

// True when files can be created in dir (for this process's real user).
bool FolderWritable(const std::string& dir);

// Written into a folder the records were copied into, with the folder they came from.
inline constexpr const char* kCopiedOverMarker = "calvorin.copied-over";

// Gives the XDG folders the records a copy left beside itself, once: into each folder of `to`
// that holds neither kCopiedOverMarker nor any of its records, it makes the folder if need be
// and copies there, whole or not at all, each of calvorin.ini, calvorin.prefs (the options'
// folder) and caltop.txt (the scores' folder) that can be read in programDir and is no larger
// than a record file may be, then writes the marker. A folder with the marker or a record is
// never copied into, so a file the player deleted there stays deleted. A folder with nothing
// to copy is not made. Does nothing for a folder that is programDir.
void CopyRecordsOver(const std::string& programDir, const RecordFolders& to);

// Makes dir and any missing parents (new ones readable by the player only, as the XDG base
// directories ask). True when dir is a folder afterwards.
bool MakeFolders(const std::string& dir);

}  // namespace records
