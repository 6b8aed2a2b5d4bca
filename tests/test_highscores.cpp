// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table: its checksum, its file, the place rule, two copies, the lock, and Latin-1
// names, on both systems (Linux's own cases in test_highscores_posix.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highscore_files.h"
#include "platform/utf8.h"
#include "record_files.h"
#include "records/file_system.h"
#include "records/highscores.h"
#include "records/record_file.h"

using namespace records;
using platform::Latin1ToUtf8;
using platform::Utf8ToLatin1;
using records_test::TempDir;

using namespace highscores_test;

TEST(HighScoreChecksum, SumsTheNamesThenTheScoresDecimalTexts) {
  EXPECT_EQ(Checksum(HighScoreTable{}), 465);
  EXPECT_EQ(Checksum(AceTable()), 784);
  HighScoreTable negative;
  negative.HighScores[2] = -5;  // "-5": 45 + 53 in place of "0"
  EXPECT_EQ(Checksum(negative), 465 - 48 + 45 + 53);
  HighScoreTable high;
  high.HighNames[1] = "\xFF\x80";  // counted 255 and 128, never as negative chars
  EXPECT_EQ(Checksum(high), 465 - 45 + 255 + 128);
}

TEST(HighScoreFormat, EmptyAndAceTablesGiveTheExactBytes) {
  EXPECT_EQ(FormatHighScores(HighScoreTable{}), kEmptyFile);
  EXPECT_EQ(FormatHighScores(AceTable()), kAceFile);
  HighScoreTable extremes;
  extremes.HighNames[0] = "";
  extremes.HighScores = {2147483647, 0, -1, -2147483647 - 1, 7};
  const auto back = Parse(FormatHighScores(extremes));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, extremes);
}

TEST_F(HighScoreFileTest, EnterFindsThePlaceWithTiesAbove) {
  struct Case {
    const char* what;
    std::array<std::int32_t, 5> before;
    std::int32_t score;
    std::array<std::int32_t, 5> after;
    int place;  // index of the new entry
  };
  const Case cases[] = {
      {"empty table, 120", {0, 0, 0, 0, 0}, 120, {120, 0, 0, 0, 0}, 0},
      {"middle tie goes above", {500, 400, 300, 200, 100}, 300, {500, 400, 300, 300, 200}, 2},
      {"equal to the best", {500, 400, 300, 200, 100}, 500, {500, 500, 400, 300, 200}, 0},
      {"above the best", {500, 400, 300, 200, 100}, 900, {900, 500, 400, 300, 200}, 0},
      {"equal to the fifth replaces it",
       {500, 400, 300, 200, 100},
       100,
       {500, 400, 300, 200, 100},
       4},
      {"between fourth and fifth", {500, 400, 300, 200, 100}, 150, {500, 400, 300, 200, 150}, 4},
      {"equal to the fourth", {500, 400, 300, 200, 100}, 200, {500, 400, 300, 200, 200}, 3},
  };
  const std::array<std::string, 5> names{"a", "b", "c", "d", "e"};
  for (const Case& c : cases) {
    highscores.HighNames = names;
    highscores.HighScores = c.before;
    ASSERT_TRUE(MakesTheTable(highscores, c.score)) << c.what;
    EnterScore(highscores, c.score, "new");
    EXPECT_EQ(highscores.HighScores, c.after) << c.what;
    // The names follow their scores: those above the place stay, those below move down one.
    for (int i = 0; i < 5; ++i) {
      const std::string expected = i < c.place ? names[i] : i == c.place ? "new" : names[i - 1];
      EXPECT_EQ(highscores.HighNames[i], expected) << c.what << ", place " << i;
    }
  }
  EXPECT_FALSE(MakesTheTable(AceTable(), 0)) << "a score of 0 never enters";
  EXPECT_FALSE(MakesTheTable(AceTable(), -5));
  EXPECT_TRUE(MakesTheTable(HighScoreTable{}, 1));
  HighScoreTable full = AceTable();
  full.HighScores = {500, 400, 300, 200, 100};
  EXPECT_FALSE(MakesTheTable(full, 99)) << "below the fifth";
}

TEST_F(HighScoreFileTest, AceWith120IsSavedAsTheExactBytes) {
  highscores = HighScoreTable{};
  ASSERT_TRUE(Insert(120, "Ace"));
  EXPECT_EQ(records_test::ReadAll(File()), kAceFile);
  // Nothing else but the file of the folder's lock, where the system locks files (Windows).
  std::set<std::string> expected{kHighScoreFile};
  if (*sys::FolderLockName()) expected.insert(sys::FolderLockName());
  EXPECT_EQ(dir.Entries(), expected) << "temporary file left";
  EXPECT_EQ(LoadFrom(kAceFile), AceTable());
}

TEST_F(HighScoreFileTest, ValidFilesLoadAsWritten) {
  HighScoreTable leadingZero = AceTable();
  struct Case {
    const char* what;
    std::string file;
    HighScoreTable expected;
  };
  HighScoreTable unsorted;
  unsorted.HighNames = {"x", "", "Zo\xEB", "-", "y"};
  unsorted.HighScores = {5, 70, -3, 0, 2147483647};
  std::string unsortedFile = FormatHighScores(unsorted);
  const Case cases[] = {
      {"empty table", kEmptyFile, HighScoreTable{}},
      {"Ace", kAceFile, AceTable()},
      {"bare LF line ends",
       FileOf({"Ace", "-", "-", "-", "-"}, {"120", "0", "0", "0", "0"}, "784", "\n"), AceTable()},
      {"no line end after the checksum", kAceFile.substr(0, kAceFile.size() - 2), AceTable()},
      {"0120 with the checksum over 120",
       FileOf({"Ace", "-", "-", "-", "-"}, {"0120", "0", "0", "0", "0"}, "784"), leadingZero},
      {"-0 and 00", FileOf({"-", "-", "-", "-", "-"}, {"-0", "00", "0", "0", "0"}, "465"),
       HighScoreTable{}},
      {"checksum with leading zeros",
       FileOf({"-", "-", "-", "-", "-"}, {"0", "0", "0", "0", "0"}, "000465"), HighScoreTable{}},
      {"taken in file order, not sorted", unsortedFile, unsorted},
      {"text after the eleventh line", kAceFile + "whatever\r\nmore", AceTable()},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadFrom(c.file), c.expected) << c.what;
}

TEST_F(HighScoreFileTest, DamagedFilesGiveTheEmptyTable) {
  const std::vector<std::string> aceNames{"Ace", "-", "-", "-", "-"};
  const std::vector<std::string> zeros{"0", "0", "0", "0", "0"};
  // A score that overflows 32 bits, with the checksums that its digits, a wrapped value and a
  // clamped value would give, so only the overflow itself can reject it.
  const std::vector<std::string> overflow{"2147483648", "0", "0", "0", "0"};
  const std::string overflowSums[] = {SumOf({"Ace----", "2147483648", "0000"}),
                                      SumOf({"Ace----", "-2147483648", "0000"}),
                                      SumOf({"Ace----", "2147483647", "0000"})};
  const std::string longName(256, 'n');
  const std::string longNameSum = SumOf({longName, "----", "00000"});
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"checksum summed over 0120", FileOf(aceNames, {"0120", "0", "0", "0", "0"}, "832")},
      {"a changed score", FileOf(aceNames, {"121", "0", "0", "0", "0"}, "784")},
      {"a changed name", FileOf({"Acf", "-", "-", "-", "-"}, {"120", "0", "0", "0", "0"}, "784")},
      {"ten lines", kAceFile.substr(0, kAceFile.rfind("784"))},
      {"five lines", "Ace\r\n-\r\n-\r\n-\r\n-\r\n"},
      {"checksum cut short", kAceFile.substr(0, kAceFile.size() - 3)},
      {"checksum not a number", FileOf(aceNames, {"120", "0", "0", "0", "0"}, "78x")},
      {"empty checksum line", FileOf(aceNames, {"120", "0", "0", "0", "0"}, "")},
      {"score with a plus", FileOf(aceNames, {"+120", "0", "0", "0", "0"}, "784")},
      {"score with a space", FileOf(aceNames, {" 120", "0", "0", "0", "0"}, "784")},
      {"empty score line", FileOf(aceNames, {"", "0", "0", "0", "0"}, "685")},
      {"a lone minus", FileOf(aceNames, {"-", "0", "0", "0", "0"}, "685")},
      {"overflowing score, sum of its digits", FileOf(aceNames, overflow, overflowSums[0])},
      {"overflowing score, sum if wrapped", FileOf(aceNames, overflow, overflowSums[1])},
      {"overflowing score, sum if clamped", FileOf(aceNames, overflow, overflowSums[2])},
      {"checksum overflowing to the right value", FileOf(aceNames, zeros, "4294967981")},
      {"line of 256 bytes", FileOf({longName, "-", "-", "-", "-"}, zeros, longNameSum)},
      {"over 64 KiB", kAceFile + std::string(kMaxHighScoreFileBytes + 1 - kAceFile.size(), 'x')},
      {"binary junk", std::string("\0\xFF\r\n\r", 5)},
  };
  for (const Case& c : cases) {
    highscores = AceTable();
    EXPECT_EQ(LoadFrom(c.file), HighScoreTable{}) << c.what;
  }
}

TEST_F(HighScoreFileTest, LimitsAreInclusive) {
  const std::string name(kMaxHighScoreLineBytes, 'n');
  const std::string file =
      FileOf({name, "-", "-", "-", "-"}, {"0", "0", "0", "0", "0"}, SumOf({name, "----", "00000"}));
  EXPECT_EQ(LoadFrom(file).HighNames[0], name) << "a line of 255 bytes";
  const std::string padded = kAceFile + std::string(kMaxHighScoreFileBytes - kAceFile.size(), 'x');
  EXPECT_EQ(LoadFrom(padded), AceTable()) << "a file of exactly 64 KiB";
}

TEST_F(HighScoreFileTest, UnreadableOrMissingFileGivesTheEmptyTable) {
  highscores = LoadHighScores(dir.Dir());
  EXPECT_EQ(highscores, HighScoreTable{}) << "no file";
  highscores = AceTable();
  std::filesystem::create_directory(File());
  highscores = LoadHighScores(dir.Dir());
  EXPECT_EQ(highscores, HighScoreTable{}) << "a folder in the file's place";
}

TEST_F(HighScoreFileTest, TwoCopiesWithStaleTablesKeepBothEntries) {
  HighScoreTable first, second;  // both copies started on an empty folder
  const HighScoreEntry a{120, "Ann"}, b{90, "Ben"};
  ASSERT_TRUE(InsertHighScores(first, std::span(&a, 1), dir.Dir()));
  ASSERT_TRUE(InsertHighScores(second, std::span(&b, 1), dir.Dir()));
  HighScoreTable both;
  both.HighNames = {"Ann", "Ben", "-", "-", "-"};
  both.HighScores = {120, 90, 0, 0, 0};
  EXPECT_EQ(second, both) << "the second copy holds what the first saved";
  EXPECT_EQ(LoadFrom(records_test::ReadAll(File())), both);

  // A score that made the stale table but not the one on disk is not entered.
  HighScoreTable stale;
  records_test::WriteAll(File(), FormatHighScores([] {
                           HighScoreTable full;
                           full.HighNames = {"p", "q", "r", "s", "t"};
                           full.HighScores = {500, 400, 300, 200, 100};
                           return full;
                         }()));
  const std::string before = records_test::ReadAll(File());
  const HighScoreEntry low{50, "Low"};
  ASSERT_TRUE(InsertHighScores(stale, std::span(&low, 1), dir.Dir()));
  EXPECT_EQ(stale.HighScores[4], 100);
  EXPECT_EQ(records_test::ReadAll(File()), before);
}

// Another copy holds the folder's lock (a second process, on either system): a save waits its
// bound (its own clock, counted here), says so in one line and writes nothing; once the other
// copy has ended, the entry still waiting goes in.
TEST_F(HighScoreFileTest, ALockHeldByASecondProcessIsWaitedForThenTheEntryGoesIn) {
  records_test::SecondCopy other(dir.Dir(), dir.Dir() + "ready");
  ASSERT_TRUE(other.Holding());
  int waited_ms = 0;
  LockWait wait;
  wait.pause = [&](int ms) { waited_ms += ms; };
  std::string error, warning;
  bool busy = false;
  const HighScoreEntry entry{120, "Ann"};
  EXPECT_FALSE(
      InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), &error, &warning, wait, &busy));
  EXPECT_TRUE(busy);
  EXPECT_EQ(error, "");
  EXPECT_EQ(waited_ms, kLockWaitMs);
  EXPECT_EQ(warning, "could not lock " + dir.Dir() + ": another copy of the game has held it for " +
                         std::to_string(kLockWaitMs) + " ms");
  EXPECT_FALSE(std::filesystem::exists(File()));
  ASSERT_EQ(other.End(), 0);
  warning.clear();
  ASSERT_TRUE(
      InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), &error, &warning, wait, &busy))
      << error;
  EXPECT_FALSE(busy);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(LoadHighScores(dir.Dir()).HighNames[0], "Ann");
}

// Free, the lock is taken at once, and nothing is said.
TEST_F(HighScoreFileTest, AFreeLockIsTakenWithoutWaitingOrWords) {
  int waited_ms = 0;
  LockWait wait;
  wait.pause = [&](int ms) { waited_ms += ms; };
  std::string warning = "unchanged";
  const HighScoreEntry entry{120, "Ann"};
  ASSERT_TRUE(
      InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), nullptr, &warning, wait));
  EXPECT_EQ(waited_ms, 0);
  EXPECT_EQ(warning, "unchanged");
}

TEST_F(HighScoreFileTest, ADamagedFileLeavesTheTableInMemoryToEnterInto) {
  // Damaged since it was read: the copy's own table is all there is to go on.
  records_test::WriteAll(File(), "not a table\r\n");
  highscores = AceTable();
  ASSERT_TRUE(Insert(300, "Bo"));
  EXPECT_EQ(records_test::ReadAll(dir.Path("caltop.txt.bad")), "not a table\r\n");
  EXPECT_EQ(highscores.HighNames[0], "Bo");
  EXPECT_EQ(highscores.HighNames[1], "Ace");
  EXPECT_EQ(LoadFrom(records_test::ReadAll(File())), highscores);
}

// A file that does not load (it loads as the empty table, as it must) is moved aside whole
// before the first save would replace it, byte for byte, so that a person can mend it; each
// damaged file keeps its own name beside the ones before it.
TEST_F(HighScoreFileTest, ADamagedFileIsSetAsideByteForByteBeforeTheSaveReplacesIt) {
  const std::string good =
      FileOf({"Old1", "Old2", "Old3", "-", "-"}, {"50", "20", "5", "0", "0"},
             SumOf({"Old1", "Old2", "Old3", "-", "-", "50", "20", "5", "0", "0"}));
  ASSERT_TRUE(Parse(good));
  std::string random(700, '\0');
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = char((i * 2654435761u) >> 13);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"random bytes", random},
      {"huge", good + std::string(kMaxHighScoreFileBytes, 'x')},
      {"empty", ""},
      {"a checksum one off", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2) + "1\r\n"},
  };
  std::vector<std::string> asides;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records_test::WriteAll(File(), c.bytes);
    EXPECT_EQ(LoadHighScores(dir.Dir()), HighScoreTable{}) << "loads as the empty table";
    highscores = {};
    std::string error, notice;
    const HighScoreEntry entry{300, "Bo"};
    ASSERT_TRUE(InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), &error, nullptr, {},
                                 nullptr, &notice))
        << error;
    const std::string aside = std::string(kHighScoreFile) + ".bad" +
                              (asides.empty() ? "" : "." + std::to_string(asides.size()));
    EXPECT_EQ(records_test::ReadAll(dir.Path(aside)), c.bytes) << aside;
    // The paths as the game writes them, '/' between folders on both systems.
    EXPECT_EQ(notice,
              dir.Dir() + kHighScoreFile + " did not load and is kept as " + dir.Dir() + aside);
    asides.push_back(aside);
    EXPECT_EQ(LoadHighScores(dir.Dir()).HighNames[0], "Bo") << "the new table saved";
    for (std::size_t i = 0; i + 1 < asides.size(); ++i)
      EXPECT_EQ(records_test::ReadAll(dir.Path(asides[i])), cases[i].bytes) << "kept as it was";
  }
  // A good file is entered into, and nothing more is set aside.
  records_test::WriteAll(File(), good);
  std::string notice;
  const HighScoreEntry entry{30, "Cy"};
  ASSERT_TRUE(InsertHighScores(highscores, std::span(&entry, 1), dir.Dir(), nullptr, nullptr, {},
                               nullptr, &notice));
  EXPECT_EQ(notice, "");
  EXPECT_EQ(LoadHighScores(dir.Dir()).HighNames[1], "Cy");
  // Beside them, the file of the folder's lock where the system locks files (Windows).
  EXPECT_EQ(dir.Entries().size(), 1 + asides.size() + (*sys::FolderLockName() ? 1 : 0));
}

TEST_F(HighScoreFileTest, ALatin1NameRoundTripsThroughTheFile) {
  const std::string typed = "Zoë Ångström";  // UTF-8, as text input delivers it
  const auto latin1 = Utf8ToLatin1(typed);
  ASSERT_TRUE(latin1);
  EXPECT_EQ(*latin1, "Zo\xEB \xC5ngstr\xF6m");
  EXPECT_EQ(latin1->size(), 12u) << "one byte per character";
  highscores = HighScoreTable{};
  ASSERT_TRUE(Insert(120, *latin1));
  const std::string bytes = records_test::ReadAll(File());
  EXPECT_EQ(bytes.substr(0, 14), "Zo\xEB \xC5ngstr\xF6m\r\n");
  // The checksum counts each byte above 127 with its unsigned value.
  EXPECT_EQ(std::to_string(Checksum(highscores)), SumOf({*latin1, "----", "120", "0000"}));
  highscores = HighScoreTable{};
  highscores = LoadHighScores(dir.Dir());
  EXPECT_EQ(highscores.HighNames[0], *latin1);
  EXPECT_EQ(Latin1ToUtf8(highscores.HighNames[0]), typed);
}

TEST(Latin1, ConversionsBothWays) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Utf8ToLatin1(Latin1ToUtf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
  EXPECT_EQ(Latin1ToUtf8("\xE9"), "é");
  EXPECT_EQ(Utf8ToLatin1("ÿ"), std::string("\xFF"));

  const char* refused[] = {
      "€",                 // U+20AC, beyond Latin-1
      "a\xC3",             // cut off
      "\xC3(",             // bad continuation
      "\xC1\x81",          // overlong 'A'
      "\xE0\x80\xA9",      // overlong three-byte form
      "\x80",              // stray continuation byte
      "\xF0\x9F\x98\x80",  // emoji
  };
  for (const char* text : refused) EXPECT_FALSE(Utf8ToLatin1(text)) << text;
}

TEST(Latin1, NameCharactersArePrintableLatin1) {
  struct Case {
    char32_t c;
    bool ok;
  };
  const Case cases[] = {{U'A', true},   {U' ', true},    {U'~', true},    {0xA0, true},
                        {0xEB, true},   {0xFF, true},    {0x00, false},   {U'\r', false},
                        {0x1F, false},  {0x7F, false},   {0x80, false},   {0x9F, false},
                        {0x100, false}, {0x20AC, false}, {0x1F600, false}};
  for (const Case& k : cases) EXPECT_EQ(IsLatin1Name(k.c), k.ok) << std::hex << unsigned(k.c);
}
