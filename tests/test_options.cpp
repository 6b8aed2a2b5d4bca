// SPDX-License-Identifier: GPL-3.0-or-later
// The options file: loading, toggling and saving the three flags.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "record_files.h"
#include "records/options.h"

using namespace records;
using records_test::TempDir;

namespace {

// The test framework builds a fresh fixture for each test, so each one starts with its own folder
// and with flags of 9.
class OptionsTest : public ::testing::Test {
 protected:
  // Flags that no load leaves in place, so every flag a load keeps was really set by it.
  void SetUp() override { options = OptionFlags{9, 9, 9}; }

  // Tests write and inspect the file through this path, while LoadOptions and SaveOptions are
  // given only the folder, so both sides have to agree on kOptionsFile.
  std::filesystem::path File() const { return dir.Path(kOptionsFile); }
  TempDir dir;
  OptionFlags options;  // what the game holds in memory
};

}  // namespace

TEST_F(OptionsTest, LoadTakesTheStoredBytesAndLeavesUnreadFlagsOff) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file at all
    OptionFlags expected;
  };
  // The lengths are passed explicitly because the data holds zero bytes: without the 3, "\1\0\1"
  // would end after its first byte. Octal 377 is 255, which shows that a byte is kept unsigned.
  const Case cases[] = {
      {"no file: all on", std::nullopt, {1, 1, 1}},
      {"1,0,1", std::string("\1\0\1", 3), {1, 0, 1}},
      {"zero length: all off", std::string(), {0, 0, 0}},
      {"one byte: sound as stored", std::string("\1", 1), {1, 0, 0}},
      {"two bytes", std::string("\0\1", 2), {0, 1, 0}},
      {"four bytes: first three", std::string("\0\1\1\1", 4), {0, 1, 1}},
      {"bytes other than 0 and 1 kept", std::string("\2\0\377", 3), {2, 0, 255}},
  };
  for (const Case& c : cases) {
    // The previous case's file has to go first, or a case without a file would load old bytes.
    // Removing a path that is not there is no error.
    std::filesystem::remove(File());
    if (c.file) records_test::WriteAll(File(), *c.file);
    options = OptionFlags{9, 9, 9};
    options = LoadOptions(dir.Dir());
    EXPECT_EQ(options, c.expected) << c.what;
    // A load neither creates a missing file nor deletes one that exists.
    EXPECT_EQ(std::filesystem::exists(File()), c.file.has_value()) << c.what << ": load wrote";
  }
}

TEST_F(OptionsTest, APresentButUnreadableFileLeavesAllOff) {
  // Only a missing file gives the all-on defaults. One that is there but cannot be read counts
  // like an empty one, so the flags come out 0.
  std::filesystem::create_directory(File());  // exists, but reading it fails
  options = LoadOptions(dir.Dir());
  EXPECT_EQ(options, (OptionFlags{0, 0, 0})) << "a folder";
#ifndef _WIN32  // Windows has no FIFO in a folder
  // The folder has to be removed first, since mkfifo fails on a name already taken.
  std::filesystem::remove(File());
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // with no writer: must not wait for one
  options = OptionFlags{9, 9, 9};
  options = LoadOptions(dir.Dir());
  EXPECT_EQ(options, (OptionFlags{0, 0, 0})) << "a FIFO";
#endif
}

TEST_F(OptionsTest, ParseOptionsTakesAtMostThreeBytes) {
  const std::uint8_t bytes[] = {5, 7, 1, 1, 0};
  // The lengths run from an empty span to two bytes past the last flag. With n = 2 the result is
  // 5, 7, 0; with n = 4 it is 5, 7, 1 and the fourth byte is ignored.
  for (std::size_t n = 0; n <= 5; ++n) {
    const OptionFlags flags = ParseOptions(std::span(bytes, n));
    EXPECT_EQ(flags.SoundOn, n > 0 ? 5 : 0) << n;
    EXPECT_EQ(flags.ShowNext, n > 1 ? 7 : 0) << n;
    EXPECT_EQ(flags.Animate, n > 2 ? 1 : 0) << n;
  }
}

TEST_F(OptionsTest, SaveWritesExactlyThreeBytesAndDropsExtraOnes) {
  records_test::WriteAll(File(), std::string("\0\1\1", 3));
  options = LoadOptions(dir.Dir());
  ASSERT_TRUE(SaveOptions(options, dir.Dir()));
  EXPECT_EQ(records_test::ReadAll(File()), std::string("\0\1\1", 3));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{kOptionsFile}) << "temporary file left";
}

// A file of other than the three bytes the program writes is kept aside whole before the
// first save replaces it; the next save, over the program's own file, keeps nothing more.
TEST_F(OptionsTest, AFileNotOfThreeBytesIsSetAsideBeforeTheSave) {
  const std::string cases[] = {std::string("\0\1\1\1\1", 5), std::string("\1", 1), ""};
  std::set<std::string> expected{kOptionsFile};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    records_test::WriteAll(File(), cases[i]);
    options = LoadOptions(dir.Dir());
    std::string notice;
    ASSERT_TRUE(SaveOptions(options, dir.Dir(), nullptr, &notice));
    const std::string aside =
        std::string(kOptionsFile) + ".bad" + (i == 0 ? "" : "." + std::to_string(i));
    EXPECT_EQ(records_test::ReadAll(dir.Path(aside)), cases[i]);
    EXPECT_NE(notice.find(aside), std::string::npos) << notice;
    expected.insert(aside);
    EXPECT_EQ(records_test::ReadAll(File()).size(), 3u);
    ASSERT_TRUE(SaveOptions(options, dir.Dir(), nullptr, &notice));
    EXPECT_EQ(dir.Entries(), expected);
  }
}

TEST_F(OptionsTest, FirstSaveCreatesTheFile) {
  options = LoadOptions(dir.Dir());
  // With no file the load gave 1, 1, 1, so this one toggle makes the saved bytes 1, 0, 1.
  Toggle(options.ShowNext);
  ASSERT_TRUE(SaveOptions(options, dir.Dir()));
  EXPECT_EQ(records_test::ReadAll(File()), std::string("\1\0\1", 3));
}

TEST_F(OptionsTest, AStoredTwoToggledTwiceIsOffThenOn) {
  records_test::WriteAll(File(), std::string("\2\2\2", 3));
  options = LoadOptions(dir.Dir());
  ASSERT_TRUE(options.SoundOn);
  // Any non-zero value counts as on, so 2 becomes 0 and the next toggle gives 1, not the old 2.
  // Flags nobody toggles keep their stored 2 through each save.
  Toggle(options.SoundOn);
  ASSERT_TRUE(SaveOptions(options, dir.Dir()));
  EXPECT_EQ(records_test::ReadAll(File()), std::string("\0\2\2", 3));
  Toggle(options.SoundOn);
  ASSERT_TRUE(SaveOptions(options, dir.Dir()));
  EXPECT_EQ(records_test::ReadAll(File()), std::string("\1\2\2", 3));
  options = LoadOptions(dir.Dir());
  EXPECT_EQ(options, (OptionFlags{1, 2, 2}));
}

// The two failing saves below run in a forked child with a file mode or a size limit: Linux's.
#ifndef _WIN32
TEST_F(OptionsTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  const std::string old("\1\0\1", 3);
  records_test::WriteAll(File(), old);
  options = OptionFlags{0, 1, 0};
  const int result = records_test::SaveInReadOnlyFolder(
      dir.Dir(), [&] { return SaveOptions(options, dir.Dir()); }, File());
  // This test has to come before the checks: when the read-only folder cannot be arranged, the
  // result says nothing about SaveOptions.
  if (result == records_test::kCannotArrange) GTEST_SKIP() << "no user here who cannot write";
  EXPECT_EQ(result, records_test::kSaveFailed);
  EXPECT_EQ(records_test::ReadAll(File()), old);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{kOptionsFile});
}

TEST_F(OptionsTest, AFailedWriteKeepsTheOldFileAndTheFlags) {
  const std::string old("\1\0\1", 3);
  records_test::WriteAll(File(), old);
  options = OptionFlags{0, 1, 0};
  // The old bytes must survive a write that fails midway, so a save may not write over the file in
  // place.
  EXPECT_EQ(records_test::SaveWithWritesFailing([&] { return SaveOptions(options, dir.Dir()); }),
            records_test::kSaveFailed);
  EXPECT_EQ(records_test::ReadAll(File()), old);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{kOptionsFile}) << "temporary file left";

  // Saving does not create a missing folder. This call runs in the test's own process, so the
  // check below would see a change to the flags, which a forked child could not pass back.
  EXPECT_FALSE(SaveOptions(options, dir.Dir() + "missing/"));
  EXPECT_EQ(options, (OptionFlags{0, 1, 0})) << "the flags stay in force";
}
#endif
