// What the records say reaches the player in the player's language: under every catalog the
// lock's line, a save that failed and a refused saved game come out as the catalog words them,
// with no English sentence left in them (the system's reasons aside, which the C library
// translates under the player's locale).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/i18n.h"
#include "record_files.h"
#include "records/record_file.h"
#include "records/saved_game.h"
#include "records/words.h"

namespace {

std::map<std::string, std::string> g_catalog;

const char* FromCatalog(const char* english) {
  const auto it = g_catalog.find(english);
  return it == g_catalog.end() || it->second.empty() ? english : it->second.c_str();
}

// The format as the catalog has it, filled in.
std::string Expected(const char* format, std::initializer_list<std::string> values) {
  return records::Say(format, values);
}

// The English words of a format between its placeholders, those of two words or more: none
// of them may be left in a translated line.
std::vector<std::string> EnglishPieces(const std::string& format) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = format.find("%s", from);
    std::string piece =
        format.substr(from, at == std::string::npos ? std::string::npos : at - from);
    while (!piece.empty() && std::strchr(" ;:()", piece.front())) piece.erase(0, 1);
    while (!piece.empty() && std::strchr(" ;:()", piece.back())) piece.pop_back();
    if (piece.find(' ') != std::string::npos) pieces.push_back(piece);
    if (at == std::string::npos) break;
    from = at + 2;
  }
  return pieces;
}

class RecordWords : public testing::Test {
 protected:
  void TearDown() override {
    records::SetTranslator(nullptr);
    g_catalog.clear();
  }
};

TEST_F(RecordWords, EveryLineOfTheRecordsComesInTheCatalogsWords) {
  const char* const formats[] = {
      "could not lock %s: %s", "another copy of the game has held it for %s ms",
      "could not save %s: %s", "the saved game %s was refused (%s); moved aside to %s",
      "not a saved game",      "its checksum does not match",
  };
  std::istringstream list(CALVORIN_LANGUAGES);
  int languages = 0;
  for (std::string language; list >> language; ++languages) {
    SCOPED_TRACE(language);
    g_catalog = platform::ReadCatalogFile(std::string(CALVORIN_LOCALE_DIR) + "/" + language +
                                          "/LC_MESSAGES/calvorin.mo");
    ASSERT_GT(g_catalog.size(), 1u);
    for (const char* format : formats)
      ASSERT_TRUE(g_catalog.count(format) && !g_catalog[format].empty()) << format;
    records::SetTranslator(FromCatalog);
    records_test::TempDir dir;
    const std::string folder = dir.Dir();
    std::vector<std::string> lines;

    // The lock: another holder keeps it past the wait.
    {
      records::FolderLock holder(folder);
      ASSERT_TRUE(holder.Held());
      records::FolderLock waiting(folder, {0, 1, {}});
      ASSERT_FALSE(waiting.Held());
      EXPECT_EQ(
          waiting.Problem(),
          Expected("could not lock %s: %s",
                   {folder, Expected("another copy of the game has held it for %s ms", {"0"})}));
      lines.push_back(waiting.Problem());
    }
    // A save into a folder that is not there.
    std::string error;
    const std::string missing = folder + "missing/caltop.txt";
    const std::uint8_t byte = 'x';
    EXPECT_FALSE(records::WriteFileAtomically(missing, {&byte, 1}, &error));
    EXPECT_EQ(error, Expected("could not save %s: %s", {missing, std::strerror(ENOENT)}));
    lines.push_back(error);
    // Saved games refused, each with its reason.
    for (const auto& [bytes, reason] : std::vector<std::pair<std::string, const char*>>{
             {"not a game at all\n", "not a saved game"}}) {
      records_test::WriteAll(dir.Path(records::kSavedGameFile), bytes);
      records::SavedGameKeeper keeper;
      ASSERT_EQ(keeper.Take(folder), records::SavedGameKeeper::Claim::Taken);
      const records::SavedGameKeeper::Loaded loaded = keeper.Load();
      ASSERT_EQ(loaded.refused, reason);
      testing::internal::CaptureStderr();
      keeper.SetAside(loaded.refused);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(said, "calvorin: " +
                          Expected("the saved game %s was refused (%s); moved aside to %s",
                                   {folder + records::kSavedGameFile, records::Tr(reason),
                                    folder + records::kSavedGameAside}) +
                          "\n");
      lines.push_back(said);
    }
    for (const std::string& line : lines)
      for (const char* format : formats)
        for (const std::string& piece : EnglishPieces(format))
          EXPECT_EQ(line.find(piece), std::string::npos)
              << "English \"" << piece << "\" in: " << line;
    records::SetTranslator(nullptr);
  }
  EXPECT_GT(languages, 0);
}

}  // namespace
