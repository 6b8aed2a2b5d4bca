// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn at a scale, kept between runs: one file a scale and language in the
// player's cache folder, deflated, and read back only when every byte is as written.
//
// A file is the line "CALVORIN PICTURES 1", then, packed as the linked files are (8 bytes of
// length, least significant first, and a zlib stream): the version (32 bytes: the SHA-256 of
// what the pictures are drawn from), the scale in twentieths (4 bytes), the language (2 bytes of
// length and its letters), the number of pictures (4 bytes), and for each its name (2 bytes of
// length and its letters), its width and height (4 bytes each) and its rows, top first, 3
// bytes a pixel (blue, green, red). Numbers are least significant byte first.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace media {

using PictureVersion = std::array<std::uint8_t, 32>;

struct DrawnPictures {
  int twentieths = 20;
  std::string language;
  std::string view;  // which set of the language's pictures: "" or a name ("clear")
  std::map<std::string, platform::Bitmap> pictures;  // by file name (board.bmp)
};

// The version of the pictures of names in language: the SHA-256 of the names, the 1x
// pictures linked into the program (which the drawing gives byte for byte at 1), the
// language's lettering and the libraries that render text. Another build whose drawing
// differs has other pictures, so another version.
PictureVersion VersionOf(const std::vector<std::string>& names, const std::string& language);

std::vector<std::uint8_t> EncodePictures(const DrawnPictures& drawn, const PictureVersion& version);

// Why a file was not taken.
enum class CacheProblem { kNone, kMissing, kDamaged, kStale };
struct Decoded {
  std::optional<DrawnPictures> drawn;
  CacheProblem problem = CacheProblem::kNone;
};
// The pictures of a file, only when it is whole, of this version, scale and language, holds
// exactly the pictures named (in that order), each of a sane size, and nothing after them.
Decoded DecodePictures(std::span<const std::uint8_t> bytes, const PictureVersion& version,
                       int twentieths, const std::string& language,
                       const std::vector<std::string>& names, const std::string& view = "");

// Whether this system draws the pictures of a scale: the desktop's on a thread of their own,
// the browser's page, which runs no threads, in steps on its one thread.
bool DrawsPicturesAtScale();

// The player's cache folder for the game (ends with the separator): $XDG_CACHE_HOME/calvorin/,
// else ~/.cache/calvorin/; on Windows %LOCALAPPDATA%\Calvorin\cache\. Empty when there is none.
std::string CacheFolder();

// The file of a scale, language and view in folder.
std::string CacheFile(const std::string& folder, int twentieths, const std::string& language,
                      const std::string& view = "");

// Reads the file of a scale and language from folder; a missing one quietly gives nothing, a
// damaged, truncated or stale one gives nothing with one line on stderr.
std::optional<DrawnPictures> LoadCachedPictures(const std::string& folder,
                                                const PictureVersion& version, int twentieths,
                                                const std::string& language,
                                                const std::vector<std::string>& names,
                                                const std::string& view = "");
// Writes it whole or not at all (a file beside it, then renamed over), making the folder;
// false, with one line on stderr, when that cannot be done.
bool SaveCachedPictures(const std::string& folder, const DrawnPictures& drawn,
                        const PictureVersion& version);

}  // namespace media
