// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn at a scale on the game's drawing thread and kept in the cache folder:
// written once and read back the same; a damaged, truncated or stale file redrawn with one
// line; a folder that cannot be written works without a cache.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/catalog.h"
#include "art/raster.h"
#include "media/picture_cache.h"
#include "media/picture_drawer.h"
#include "record_files.h"

using media::DrawnPictures;
using media::PictureDrawer;
using records_test::TempDir;

namespace {

using namespace std::chrono_literals;

// A few small pictures, one of them with a word.
const std::vector<std::string> kNames = {"tile1.bmp", "mark.bmp", "yes.bmp", "digits.bmp"};

// Translates the single word "Yes" and hands every other text back unchanged, through the same
// pointer.
std::string German(const char* english) {
  return std::string(english) == "Yes" ? "Ja" : english;
}

// A file that cannot be opened gives an empty vector, just as an empty file does, so a caller to
// whom the difference matters must check for emptiness itself.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Truncating matters: without it, bytes shorter than the file already there could leave its old
  // tail behind them.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool SamePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
  // The sizes must agree before the rows are compared, or the loop below would read past the
  // smaller picture. Rows are compared separately at 3 bytes a pixel, so anything stored between
  // them does not count.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + 3 * a.Width(), b.ScanLine(y))) return false;
  return true;
}

// The pictures as art/ draws them on this thread, for comparison.
DrawnPictures DrawnHere(int twentieths) {
  // The scale counts in twentieths, so 36 is 36 / 20 = 1.8. The object has to stay alive while the
  // pictures below are drawn.
  const art::ScaledDrawing scale(twentieths);
  art::UseTranslation(German);
  DrawnPictures drawn{twentieths, "de", "", {}};
  for (const std::string& name : kNames) drawn.pictures.emplace(name, art::DrawPicture(name));
  // The translation outlasts the call that sets it, so it is taken off again before returning.
  art::UseTranslation({});
  return drawn;
}

// Equal counts, together with every name of a being found in b, mean that both hold the same
// names. A failed ASSERT leaves this helper only; the calling test goes on.
void ExpectSame(const DrawnPictures& a, const DrawnPictures& b) {
  EXPECT_EQ(a.twentieths, b.twentieths);
  EXPECT_EQ(a.language, b.language);
  ASSERT_EQ(a.pictures.size(), b.pictures.size());
  for (const auto& [name, picture] : a.pictures) {
    // Checked first because at() below throws on a missing name.
    ASSERT_TRUE(b.pictures.count(name)) << name;
    EXPECT_TRUE(SamePixels(picture, b.pictures.at(name))) << name;
  }
}

// One start of the game at 1.8 in German: the pictures it gets, and what it said.
struct Start {
  // Null when nothing was ready; the tests check it before looking inside.
  std::shared_ptr<DrawnPictures> pictures;
  int drawn = 0, read = 0;
  std::string said;
};
// Each call builds a drawer of its own, so a second call on the same folder shows what the cache
// file alone carries over from one start to the next.
Start StartAt(const std::string& folder, int twentieths = 36) {
  Start start;
  testing::internal::CaptureStderr();
  {
    PictureDrawer drawer(folder, German);
    drawer.Request(twentieths, "de", kNames);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // After a timeout the function goes on and returns whatever there is.
    EXPECT_TRUE(drawer.WaitReady(60s));
    start.pictures = drawer.TakeReady();
    start.drawn = drawer.Drawn();
    start.read = drawer.Read();
  }
  // Taken after the block above has destroyed the drawer, so that anything it prints while
  // shutting down is caught as well.
  start.said = testing::internal::GetCapturedStderr();
  return start;
}

// Counts line ends: "" gives 0, and a last line without its newline is not counted.
int Lines(const std::string& text) {
  return int(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(PictureCache, WrittenOnceAndReadBackTheSame) {
  TempDir dir;
  const std::string folder = dir.Dir() + "cache/calvorin/";  // made when missing
  const Start first = StartAt(folder);
  ASSERT_NE(first.pictures, nullptr);
  EXPECT_EQ(first.drawn, 1);
  EXPECT_EQ(first.read, 0);
  EXPECT_EQ(first.said, "");
  ExpectSame(*first.pictures, DrawnHere(36));
  const std::string file = media::CacheFile(folder, 36, "de");
  const std::vector<std::uint8_t> written = ReadBytes(file);
  ASSERT_FALSE(written.empty());
  // Deflated: far smaller than the pixels.
  std::size_t pixels = 0;
  for (const auto& [name, p] : first.pictures->pictures) pixels += 3u * p.Width() * p.Height();
  EXPECT_LT(written.size(), pixels / 2);

  const Start second = StartAt(folder);
  ASSERT_NE(second.pictures, nullptr);
  EXPECT_EQ(second.drawn, 0);
  EXPECT_EQ(second.read, 1);
  EXPECT_EQ(second.said, "");
  ExpectSame(*second.pictures, *first.pictures);
  EXPECT_EQ(ReadBytes(file), written) << "read, not written again";

  // Another scale is a file of its own.
  const Start other = StartAt(folder, 40);
  EXPECT_EQ(other.drawn, 1);
  // 40 twentieths is a scale of 2, so this is a width of 15 doubled.
  EXPECT_EQ(other.pictures->pictures.at("mark.bmp").Width(), 30);
  EXPECT_EQ(ReadBytes(file), written);
}

TEST(PictureCache, ADamagedTruncatedOrStaleFileIsDrawnAnewWithOneLine) {
  TempDir dir;
  const std::string folder = dir.Dir();
  ASSERT_EQ(StartAt(folder).drawn, 1);
  const std::string file = media::CacheFile(folder, 36, "de");
  const std::vector<std::uint8_t> good = ReadBytes(file);
  const DrawnPictures expected = DrawnHere(36);

  // The same pictures written for another version of them.
  media::PictureVersion other = media::VersionOf(kNames, "de");
  // Flipping one bit always gives a different version, while the file made from it stays well
  // formed. Its refusal is therefore reported as another version, not as damage.
  other[5] ^= 1;
  const std::vector<std::uint8_t> stale = media::EncodePictures(expected, other);

  auto flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  auto magic = good;
  magic[0] = 'X';
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"a byte flipped", flipped, "damaged"},
      {"truncated", {good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3)}, "damaged"},
      {"its head alone", {good.begin(), good.begin() + 20}, "damaged"},
      {"empty", {}, "damaged"},
      {"another kind of file", magic, "damaged"},
      {"stale", stale, "another version"},
  };
  // Every case overwrites the same file, which the case before left repaired. Comparing with the
  // good bytes at the end also requires that drawing and packing the same pictures again gives
  // identical bytes.
  for (const auto& c : cases) {
    WriteBytes(file, c.bytes);
    const Start start = StartAt(folder);
    ASSERT_NE(start.pictures, nullptr) << c.what;
    EXPECT_EQ(start.drawn, 1) << c.what;
    EXPECT_EQ(start.read, 0) << c.what;
    ExpectSame(*start.pictures, expected);
    EXPECT_EQ(Lines(start.said), 1) << c.what << ": " << start.said;
    EXPECT_NE(start.said.find(c.says), std::string::npos) << c.what << ": " << start.said;
    // Drawn anew and kept again.
    EXPECT_EQ(ReadBytes(file), good) << c.what;
  }
}

TEST(PictureCache, TheStrictReaderTakesOnlyWhatWasAskedFor) {
  const DrawnPictures drawn = DrawnHere(36);
  const media::PictureVersion version = media::VersionOf(kNames, "de");
  const std::vector<std::uint8_t> bytes = media::EncodePictures(drawn, version);
  // The matching request must succeed first. Each refusal below then changes one thing only, which
  // must be its cause.
  ASSERT_TRUE(media::DecodePictures(bytes, version, 36, "de", kNames).drawn);
  auto fewer = kNames;
  fewer.pop_back();
  auto more = kNames;
  more.push_back("ring.bmp");
  EXPECT_FALSE(media::DecodePictures(bytes, version, 40, "de", kNames).drawn);
  EXPECT_FALSE(media::DecodePictures(bytes, version, 36, "fr", kNames).drawn);
  EXPECT_FALSE(media::DecodePictures(bytes, version, 36, "de", kNames, "clear").drawn);
  // The names must match exactly: the file holds four pictures, and asking for three of them fails
  // just as asking for five does.
  EXPECT_FALSE(media::DecodePictures(bytes, version, 36, "de", fewer).drawn);
  EXPECT_FALSE(media::DecodePictures(bytes, version, 36, "de", more).drawn);
  auto longer = bytes;
  longer.push_back(0);  // after the stream's end
  EXPECT_FALSE(media::DecodePictures(longer, version, 36, "de", kNames).drawn);
}

TEST(PictureCache, AFolderThatCannotBeWrittenWorksWithoutACache) {
  TempDir dir;
  // A folder beneath a file can never be made.
  WriteBytes(dir.Dir() + "file", {1, 2, 3});
  const std::string folder = dir.Dir() + "file/calvorin/";
  // The second run finds nothing kept by the first, so it draws again and prints its one line
  // again.
  for (int run = 0; run < 2; ++run) {
    const Start start = StartAt(folder);
    ASSERT_NE(start.pictures, nullptr);
    EXPECT_EQ(start.drawn, 1);
    ExpectSame(*start.pictures, DrawnHere(36));
    EXPECT_EQ(Lines(start.said), 1) << start.said;
  }
  // And no folder at all: drawn each time, nothing said.
  const Start none = StartAt("");
  ASSERT_NE(none.pictures, nullptr);
  EXPECT_EQ(none.said, "");
}

TEST(PictureCache, ANewScaleFreesThePicturesOfTheLast) {
  TempDir dir;
  PictureDrawer drawer(dir.Dir(), German);
  drawer.Request(36, "de", kNames);
  ASSERT_TRUE(drawer.WaitReady(60s));
  // The pictures at 36 are ready but were never taken. The wait below must be for those at 50, not
  // end early on the old ones.
  drawer.Request(50, "de", kNames);
  ASSERT_TRUE(drawer.WaitReady(60s));
  const auto ready = drawer.TakeReady();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->twentieths, 50);
  EXPECT_EQ(ready.use_count(), 1) << "the drawer keeps nothing once taken";
  EXPECT_EQ(drawer.TakeReady(), nullptr);
}

TEST(PictureCache, TheCacheFolderIsThePlayersOwn) {
  const std::string folder = media::CacheFolder();
#ifndef _WIN32
  // Set by ctest's environment or not: either way under the player's home or XDG folder.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is passed over in favour of HOME. With neither usable, the folder is
  // not checked here.
  if (xdg && xdg[0] == '/') {
    EXPECT_EQ(folder, std::string(xdg) + "/calvorin/");
  } else if (std::getenv("HOME")) {
    EXPECT_EQ(folder, std::string(std::getenv("HOME")) + "/.cache/calvorin/");
  }
#else
  EXPECT_NE(folder.find("\\Calvorin\\cache\\"), std::string::npos) << folder;
#endif
  EXPECT_EQ(media::CacheFile("/c/", 36, "pt_BR"), "/c/pictures-36-pt_BR.cache");
  // The dots and slashes of the language are dropped, so that "../../x" becomes "x" and cannot
  // lead out of the cache folder. The underscore of "pt_BR" above is kept.
  EXPECT_EQ(media::CacheFile("/c/", 72, "../../x"), "/c/pictures-72-x.cache");
  EXPECT_EQ(media::CacheFile("/c/", 36, "de", "clear"), "/c/pictures-36-de-clear.cache");
}
