// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogs of every language: placeholders as in English, every text fitting its place at
// every scale with the real faces; the help page and the pictures' lettering of a language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "commands_app.h"
#include "media/pictures.h"
#include "platform/i18n.h"
#include "platform/text.h"
#include "record_files.h"
#include "screen/links.h"

namespace {

// Splits CALVORIN_LANGUAGES at white space, so runs of blanks yield no empty names and an empty
// list yields an empty vector.
std::vector<std::string> Languages() {
  std::istringstream list(CALVORIN_LANGUAGES);
  std::vector<std::string> languages;
  for (std::string language; list >> language;) languages.push_back(language);
  return languages;
}

// For "de" this reads CALVORIN_LOCALE_DIR/de/LC_MESSAGES/calvorin.mo. A file that is missing or
// cut short comes back as an empty map, so callers check the result before trusting a lookup.
std::map<std::string, std::string> Catalog(const std::string& language) {
  return platform::ReadCatalogFile(std::string(CALVORIN_LOCALE_DIR) + "/" + language +
                                   "/LC_MESSAGES/calvorin.mo");
}

// The printf directives of a text, in order.
std::vector<std::string> Placeholders(const std::string& text) {
  // "%%" counts as a directive too: "%d%% of %s" gives "%d", "%%", "%s". The pattern is static so
  // that it is compiled once, not for each text.
  static const std::regex directive("%[-+ #0-9.]*[diouxXcsfeEgG%]");
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), directive), end; it != end; ++it)
    found.push_back(it->str());
  return found;
}

TEST(Translations, EveryLanguageHasACatalogWithEveryPlaceholderAsInEnglish) {
  ASSERT_EQ(Languages().size(), 14u) << CALVORIN_LANGUAGES;
  for (const std::string& language : Languages()) {
    const auto catalog = Catalog(language);
    ASSERT_GT(catalog.size(), 1u) << language << ": no catalog in " << CALVORIN_LOCALE_DIR;
    EXPECT_NE(catalog.at("").find("Language: " + language + "\n"), std::string::npos)
        << language << ": the header names another language";
    for (const auto& [english, translated] : catalog) {
      if (english.empty()) continue;
      EXPECT_FALSE(translated.empty()) << language << ": " << english;
      EXPECT_EQ(Placeholders(translated), Placeholders(english))
          << language << ": \"" << english << "\" -> \"" << translated << "\"";
    }
  }
}

using TranslatedScreens = CommandsApp;

// Every text the screen shows from the catalog, in the control that shows it, measured with
// the faces linked into the program at scales 1 to 3 in steps of 1/20. The link on the settings
// screen grows to its text: its room is the plaque it stands on.
TEST_F(TranslatedScreens, EveryTextFitsItsPlaceAtEveryScaleInEveryLanguage) {
  constexpr int kPlaqueRight = 750;
  struct Place {
    const char* name;
    const platform::TLabel& label;
    int room;
    std::vector<const char*> texts;
  };
  const Place places[] = {
      {"the message panel",
       Form1->Label1,
       Form1->Label1.Width(),
       {"Game Over. Press Play to start a new one.", "Game Over. New Highscore! Your name?",
        "Game Over. Good Score! Your name?", "Game in progress...Abort?", "No room for “%s”",
        "No letter stands for that character"}},
      {"the display check",
       Form1->Label2,
       Form1->Label2.Width(),
       {"Minimum video mode required is 800x600 !", "Minimum color quality is 16 bits per pixel !",
        "This game is not kept: another Calvorin is running",
        "The score is not saved yet: the game keeps trying"}},
      {"the praise", Form1->cebun, Form1->cebun.Width(), {"Excellent!", "Good job!", "Not bad!"}},
      {"the more-games link", Form2->Label9, kPlaqueRight - Form2->Label9.Left(), {"More Games"}},
  };
  std::vector<std::string> languages = Languages();
  languages.insert(languages.begin(), "");  // English first: the table holds today's texts
  for (const std::string& language : languages) {
    const auto catalog =
        language.empty() ? std::map<std::string, std::string>{} : Catalog(language);
    for (const Place& place : places)
      for (const char* english : place.texts) {
        const auto it = catalog.find(english);
        std::string text = it == catalog.end() ? english : it->second;
        // The note on a name's room names the letters that found none: four at most (Щ).
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
          text.replace(at, 2, "SHCH");
        ASSERT_TRUE(language.empty() || it != catalog.end()) << language << ": " << english;
        // The fonts round to whole pixels at each step of 1/20: every step from 1 to 3, in the
        // face the label draws with there.
        for (int n = 20; n <= 60; ++n) {
          const platform::Scale scale{n};
          // The link's box grows to its text in the player's language.
          const int box =
              &place.label == &Form2->Label9
                  ? std::max(place.label.Width(), platform::TextWidth(text, place.label.Font()))
                  : place.label.Width();
          const platform::TFont face = platform::ScaledToFit(text, place.label.Font(), scale, box);
          const int width = platform::TextWidth(text, face);
          EXPECT_GT(width, 0) << "no face";
          EXPECT_GE(face.height, platform::Scaled(place.label.Font(), scale).height - 2)
              << "no smaller than the scale asks but for a pixel or two";
          EXPECT_LE(width, scale.Edge(place.room))
              << (language.empty() ? "en" : language) << " at scale " << platform::ScaleText(scale)
              << ": \"" << text << "\" in " << place.name;
        }
      }
  }
}

TEST(Translations, TheHelpPageIsThePlayersLanguageElseEnglish) {
  const records_test::TempDir dir;
  // Each stream is a temporary that closes at the end of its statement, so the pages are complete
  // before the lookups.
  for (const char* page : {"help.htm", "help.de.htm", "help.pt.htm"})
    std::ofstream(dir.Path(page)) << page;
  // With no page for the region, "de_AT" and "pt_BR" fall back to the bare language; "ru" has no
  // page at all, and "../de" must not be taken as a path.
  const struct {
    const char* language;
    const char* page;
  } cases[] = {
      {"", "help.htm"},         {"de", "help.de.htm"}, {"de_AT", "help.de.htm"},
      {"pt_BR", "help.pt.htm"}, {"ru", "help.htm"},    {"../de", "help.htm"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screen::HelpPageFor(dir.Dir(), c.language), dir.Dir() + c.page) << c.language;
}

// A language's lettering as the generator writes it: "NAME X Y LENGTH" and a BMP.
std::vector<std::uint8_t> LetteringOf(const std::string& file, int x, int y,
                                      const platform::Bitmap& patch) {
  const std::vector<std::uint8_t> bmp = platform::SaveBmp(patch);
  // The length counts the BMP's bytes only, not this line, which lets a reader step over an entry
  // to the next one.
  const std::string head = file + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(bmp.size()) + "\n";
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), bmp.begin(), bmp.end());
  return bytes;
}

TEST(Translations, LetteringIsLaidOverItsOwnPictureOnly) {
  constexpr platform::Color kGround{10, 20, 30}, kWord{200, 100, 0};
  // The other picture's patch comes first and covers x and y from 0 to 3, including (3,2). Laying
  // it by mistake would therefore colour pixels that must stay ground, and reaching the board's
  // entry means skipping this one by its length.
  std::vector<std::uint8_t> lettering = LetteringOf("other.bmp", 0, 0, {4, 4, kWord});
  const auto mine = LetteringOf("board.bmp", 3, 2, {2, 1, kWord});
  lettering.insert(lettering.end(), mine.begin(), mine.end());

  platform::Bitmap board(8, 6, kGround);
  media::LayLettering(board, "board.bmp", lettering);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(board.Pixel(x, y), (y == 2 && (x == 3 || x == 4)) ? kWord : kGround)
          << x << "," << y;

  // Cut anywhere, the lettering lays what is whole before the cut and nothing after it.
  for (std::size_t cut = 0; cut < lettering.size(); ++cut) {
    // A fresh picture for each cut keeps one result from hiding another. The board's entry is
    // last, so every cut takes at least one byte from it, and its pixel must stay ground.
    platform::Bitmap picture(8, 6, kGround);
    media::LayLettering(picture, "board.bmp", std::span(lettering).first(cut));
    EXPECT_EQ(picture.Pixel(3, 2), kGround) << "cut at " << cut;
  }
}

TEST(Translations, ADamagedCatalogFileReadsAsNone) {
  const records_test::TempDir dir;
  const std::string good = std::string(CALVORIN_LOCALE_DIR) + "/de/LC_MESSAGES/calvorin.mo";
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With more than 100 bytes, the half taken below is at least 50, longer than the 20-byte case.
  ASSERT_GT(bytes.size(), 100u);
  // A .mo header is 28 bytes: the sizes give an empty file, one that ends inside the header, and
  // one with a whole header but its contents cut off.
  for (std::size_t size : {std::size_t(0), std::size_t(20), bytes.size() / 2}) {
    // Opening the same name again empties the file first, and the temporary stream is flushed and
    // closed before the catalog is read.
    std::ofstream(dir.Path("cut.mo"), std::ios::binary) << bytes.substr(0, size);
    EXPECT_TRUE(platform::ReadCatalogFile(dir.Path("cut.mo").string()).empty()) << size << " bytes";
  }
  EXPECT_TRUE(platform::ReadCatalogFile(dir.Path("missing.mo").string()).empty());
}

}  // namespace
