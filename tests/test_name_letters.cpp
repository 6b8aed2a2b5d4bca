// SPDX-License-Identifier: GPL-3.0-or-later
// The letters of a name: what Latin-1 cannot hold is written as the nearest letters it can.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"
#include "records/highscores.h"
#include "records/name_letters.h"

using records::CyrillicScheme;

namespace {

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) out += platform::DecodeUtf8(utf8, i).value_or(U'?');
  return out;
}
std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) platform::AppendUtf8(out, c);
  return out;
}

struct Case {
  const char* typed;
  CyrillicScheme scheme;
  const char* stored;  // UTF-8 of the Latin-1 letters kept
};

TEST(NameLetters, EachLanguageKeepsItsLettersSense) {
  constexpr auto ru = CyrillicScheme::Russian;
  constexpr auto uk = CyrillicScheme::Ukrainian;
  const Case cases[] = {
      // Polish: ł ś ż ź ą ę ć ń as their base letters, ó is Latin-1 and stays.
      {"Paweł Łoś", ru, "Pawel Los"},
      {"Gęś Żółć Źdźbło", ru, "Ges Zólc Zdzblo"},
      {"Ząb Ńć", ru, "Zab Nc"},
      // Romanian: comma and cedilla forms alike.
      {"Ștefan Țăru", ru, "Stefan Taru"},
      {"Şerban Ţâră", ru, "Serban Târa"},
      // Czech: á í é stay.
      {"Jiří Čermák", ru, "Jirí Cermák"},
      {"Růžena Ďáblová", ru, "Ruzena Dáblová"},
      {"Ňůťě", ru, "Nute"},
      // Turkish: ç ö ü are Latin-1.
      {"Işık Güç", ru, "Isik Güç"},
      {"İpek Doğan Şahin", ru, "Ipek Dogan Sahin"},
      // Hungarian: the double acute as the diaeresis.
      {"Erdős Űrhajó", ru, "Erdös Ürhajó"},
      // Russian, as its passports write it.
      {"Иван", ru, "Ivan"},
      {"Ольга", ru, "Olga"},
      {"Хрущёв", ru, "Khrushchev"},
      {"Юлия Щукина", ru, "Iuliia Shchukina"},
      {"Жанна Цой", ru, "Zhanna Tsoi"},
      {"Объект Эмма", ru, "Obieekt Emma"},
      {"Чайковский", ru, "Chaikovskii"},
      // Ukrainian, by its national scheme: г h, и y, є ї й ю я by their place in the word.
      {"Олена", uk, "Olena"},
      {"Євген Гнатюк", uk, "Yevhen Hnatiuk"},
      {"Юрій Їжак", uk, "Yurii Yizhak"},
      {"Згорани", uk, "Zghorany"},
      {"Яна Короп'є", uk, "Yana Korop'ie"},
      {"Михайло Щербина", uk, "Mykhailo Shcherbyna"},
      // The same letters under the Russian scheme.
      {"Михайло", ru, "Mikhailo"},
      // Greek.
      {"Νίκος Θεοδώρου", ru, "Nikos Theodorou"},
      // Latin-1 as it is, and characters no letter stands for.
      {"Zoë Ñúñez ß", ru, "Zoë Ñúñez ß"},
      {"A€日😀b", ru, "Ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::u32string name = records::NameOfText(Decode(c.typed), c.scheme);
    EXPECT_EQ(Encode(name), c.stored);
    for (char32_t x : name) EXPECT_TRUE(records::IsLatin1Name(x)) << std::hex << unsigned(x);
    // Typed again, the stored name is itself: it reads back the same.
    EXPECT_EQ(records::NameOfText(name, c.scheme), name);
    EXPECT_TRUE(platform::Utf8ToLatin1(Encode(name)).has_value());
  }
}

// A capital written as several letters: all capitals in a run of capitals, whichever side the
// run is on, as passports write a surname in capitals; the first only beside small letters.
TEST(NameLetters, CapitalsWrittenAsSeveralLetters) {
  constexpr auto ru = CyrillicScheme::Russian;
  constexpr auto uk = CyrillicScheme::Ukrainian;
  const Case cases[] = {
      {"Щ", ru, "Shch"},
      {"АЖ", ru, "AZH"},
      {"Ж", ru, "Zh"},
      {"аЖ", ru, "aZh"},
      {"ЩУКА Ёж", ru, "SHCHUKA Ezh"},
      {"ЖАННА Цой", ru, "ZHANNA Tsoi"},
      {"Юлия ХРУЩЁВА", ru, "Iuliia KHRUSHCHEVA"},
      {"ЮЛИЯ", ru, "IULIIA"},
      {"ЩЕРБИНА Юрій", uk, "SHCHERBYNA Yurii"},
      {"ЄВГЕН Їжак", uk, "YEVHEN Yizhak"},
      {"ΘΕΟΔΩΡΟΥ Θεόδωρος", ru, "THEODOROU Theodoros"},
      {"ΨΑΡΑΣ", ru, "PSARAS"},
      {"ЖD", ru, "ZHD"},  // the capital after may be of another script
      {"Œuvre", ru, "OEuvre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Encode(records::NameOfText(Decode(c.typed), c.scheme)), c.stored);
  }
}

// A letter the scheme leaves out is written as nothing; a character nothing stands for has no
// writing at all, so that the field can say so. Typographic apostrophes, quotes and dashes
// are written as their Latin-1 forms.
TEST(NameLetters, LeftOutIsNotTheSameAsNothingStandsFor) {
  const struct {
    char32_t c;
    std::optional<std::u32string> letters;
  } cases[] = {
      {U'ь', U""},
      {U'Ь', U""},
      {U'€', std::nullopt},
      {U'日', std::nullopt},
      {0x1F600, std::nullopt},
      {0x0001, std::nullopt},
      {U'ѣ', std::nullopt},
      {U'ϐ', std::nullopt},
      {U'’', U"'"},
      {U'ʼ', U"'"},
      {U'„', U"\""},
      {U'–', U"-"},
      {U'é', U"é"},
      {U'ł', U"l"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(unsigned(c.c)));
    EXPECT_EQ(records::NameLetters(c.c, U'a', 0, CyrillicScheme::Ukrainian), c.letters);
  }
}

TEST(NameLetters, EveryLatinLetterBeyondLatin1WithAMarkHasANearestLetter) {
  // Latin Extended-A is all letters: none of them may vanish.
  for (char32_t c = 0x100; c <= 0x17F; ++c) {
    const std::u32string out =
        records::NameLetters(c, 0, 0, CyrillicScheme::Russian).value_or(std::u32string());
    EXPECT_FALSE(out.empty()) << std::hex << unsigned(c);
    for (char32_t x : out) EXPECT_TRUE(records::IsLatin1Name(x)) << std::hex << unsigned(c);
  }
}

}  // namespace
