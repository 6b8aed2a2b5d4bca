// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/name_letters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "records/highscores.h"

namespace records {
namespace {

// Turns typed text into letters that a high-score name can hold. NameOfText walks the text once
// and gives NameLetters each character with the last letter already written and the next character
// still as typed. NameLetters tries the sources in a fixed order: Latin-1 as it stands, the kLatin
// table, punctuation, then Greek or Cyrillic by code range. The Greek and Cyrillic tables know
// lower case only, so a capital is lowered first and its capitals are put back on the result.
// Nothing is kept between calls; all context comes in through the arguments.
struct Near {
  // The search key: kLatin must stay in ascending order of this field, because NearLatin finds
  // entries by binary search.
  char32_t from;
  // Zero-terminated and never empty, since IsCapital reads its first letter unchecked. Its letters
  // already have their final case and must themselves pass IsLatin1Name.
  const char32_t* to;
};

// Latin letters beyond Latin-1 (U+0100-U+024F and U+1E00-U+1EFF), each as its base letter with
// as many of its marks as Latin-1 keeps (ấ → â, ǘ → ü); ő and ű as ö and ü, as Hungarian
// writes them where the double acute is missing; ł đ ħ ŧ as l d h t; Œ and Ĳ as two letters.
constexpr Near kLatin[] = {
    {0x0100, U"A"},      {0x0101, U"a"},      {0x0102, U"A"},      {0x0103, U"a"},
    {0x0104, U"A"},      {0x0105, U"a"},      {0x0106, U"C"},      {0x0107, U"c"},
    {0x0108, U"C"},      {0x0109, U"c"},      {0x010A, U"C"},      {0x010B, U"c"},
    {0x010C, U"C"},      {0x010D, U"c"},      {0x010E, U"D"},      {0x010F, U"d"},
    {0x0110, U"D"},      {0x0111, U"d"},      {0x0112, U"E"},      {0x0113, U"e"},
    {0x0114, U"E"},      {0x0115, U"e"},      {0x0116, U"E"},      {0x0117, U"e"},
    {0x0118, U"E"},      {0x0119, U"e"},      {0x011A, U"E"},      {0x011B, U"e"},
    {0x011C, U"G"},      {0x011D, U"g"},      {0x011E, U"G"},      {0x011F, U"g"},
    {0x0120, U"G"},      {0x0121, U"g"},      {0x0122, U"G"},      {0x0123, U"g"},
    {0x0124, U"H"},      {0x0125, U"h"},      {0x0126, U"H"},      {0x0127, U"h"},
    {0x0128, U"I"},      {0x0129, U"i"},      {0x012A, U"I"},      {0x012B, U"i"},
    {0x012C, U"I"},      {0x012D, U"i"},      {0x012E, U"I"},      {0x012F, U"i"},
    {0x0130, U"I"},      {0x0131, U"i"},      {0x0132, U"IJ"},     {0x0133, U"ij"},
    {0x0134, U"J"},      {0x0135, U"j"},      {0x0136, U"K"},      {0x0137, U"k"},
    {0x0138, U"k"},      {0x0139, U"L"},      {0x013A, U"l"},      {0x013B, U"L"},
    {0x013C, U"l"},      {0x013D, U"L"},      {0x013E, U"l"},      {0x013F, U"L"},
    {0x0140, U"l"},      {0x0141, U"L"},      {0x0142, U"l"},      {0x0143, U"N"},
    {0x0144, U"n"},      {0x0145, U"N"},      {0x0146, U"n"},      {0x0147, U"N"},
    {0x0148, U"n"},      {0x0149, U"\'n"},    {0x014A, U"N"},      {0x014B, U"n"},
    {0x014C, U"O"},      {0x014D, U"o"},      {0x014E, U"O"},      {0x014F, U"o"},
    {0x0150, U"\u00D6"}, {0x0151, U"\u00F6"}, {0x0152, U"OE"},     {0x0153, U"oe"},
    {0x0154, U"R"},      {0x0155, U"r"},      {0x0156, U"R"},      {0x0157, U"r"},
    {0x0158, U"R"},      {0x0159, U"r"},      {0x015A, U"S"},      {0x015B, U"s"},
    {0x015C, U"S"},      {0x015D, U"s"},      {0x015E, U"S"},      {0x015F, U"s"},
    {0x0160, U"S"},      {0x0161, U"s"},      {0x0162, U"T"},      {0x0163, U"t"},
    {0x0164, U"T"},      {0x0165, U"t"},      {0x0166, U"T"},      {0x0167, U"t"},
    {0x0168, U"U"},      {0x0169, U"u"},      {0x016A, U"U"},      {0x016B, U"u"},
    {0x016C, U"U"},      {0x016D, U"u"},      {0x016E, U"U"},      {0x016F, U"u"},
    {0x0170, U"\u00DC"}, {0x0171, U"\u00FC"}, {0x0172, U"U"},      {0x0173, U"u"},
    {0x0174, U"W"},      {0x0175, U"w"},      {0x0176, U"Y"},      {0x0177, U"y"},
    {0x0178, U"Y"},      {0x0179, U"Z"},      {0x017A, U"z"},      {0x017B, U"Z"},
    {0x017C, U"z"},      {0x017D, U"Z"},      {0x017E, U"z"},      {0x017F, U"s"},
    {0x0180, U"b"},      {0x0189, U"D"},      {0x018A, U"D"},      {0x018B, U"D"},
    {0x018C, U"d"},      {0x0191, U"F"},      {0x0192, U"f"},      {0x0197, U"I"},
    {0x0198, U"K"},      {0x0199, U"k"},      {0x019A, U"l"},      {0x019D, U"N"},
    {0x019E, U"n"},      {0x01A0, U"O"},      {0x01A1, U"o"},      {0x01A4, U"P"},
    {0x01A5, U"p"},      {0x01AB, U"t"},      {0x01AC, U"T"},      {0x01AD, U"t"},
    {0x01AE, U"T"},      {0x01AF, U"U"},      {0x01B0, U"u"},      {0x01B2, U"V"},
    {0x01B3, U"Y"},      {0x01B4, U"y"},      {0x01B5, U"Z"},      {0x01B6, U"z"},
    {0x01C4, U"DZ"},     {0x01C5, U"Dz"},     {0x01C6, U"dz"},     {0x01C7, U"LJ"},
    {0x01C8, U"Lj"},     {0x01C9, U"lj"},     {0x01CA, U"NJ"},     {0x01CB, U"Nj"},
    {0x01CC, U"nj"},     {0x01CD, U"A"},      {0x01CE, U"a"},      {0x01CF, U"I"},
    {0x01D0, U"i"},      {0x01D1, U"O"},      {0x01D2, U"o"},      {0x01D3, U"U"},
    {0x01D4, U"u"},      {0x01D5, U"\u00DC"}, {0x01D6, U"\u00FC"}, {0x01D7, U"\u00DC"},
    {0x01D8, U"\u00FC"}, {0x01D9, U"\u00DC"}, {0x01DA, U"\u00FC"}, {0x01DB, U"\u00DC"},
    {0x01DC, U"\u00FC"}, {0x01DE, U"\u00C4"}, {0x01DF, U"\u00E4"}, {0x01E0, U"A"},
    {0x01E1, U"a"},      {0x01E2, U"\u00C6"}, {0x01E3, U"\u00E6"}, {0x01E4, U"G"},
    {0x01E5, U"g"},      {0x01E6, U"G"},      {0x01E7, U"g"},      {0x01E8, U"K"},
    {0x01E9, U"k"},      {0x01EA, U"O"},      {0x01EB, U"o"},      {0x01EC, U"O"},
    {0x01ED, U"o"},      {0x01F0, U"j"},      {0x01F1, U"DZ"},     {0x01F2, U"Dz"},
    {0x01F3, U"dz"},     {0x01F4, U"G"},      {0x01F5, U"g"},      {0x01F8, U"N"},
    {0x01F9, U"n"},      {0x01FA, U"\u00C5"}, {0x01FB, U"\u00E5"}, {0x01FC, U"\u00C6"},
    {0x01FD, U"\u00E6"}, {0x01FE, U"\u00D8"}, {0x01FF, U"\u00F8"}, {0x0200, U"A"},
    {0x0201, U"a"},      {0x0202, U"A"},      {0x0203, U"a"},      {0x0204, U"E"},
    {0x0205, U"e"},      {0x0206, U"E"},      {0x0207, U"e"},      {0x0208, U"I"},
    {0x0209, U"i"},      {0x020A, U"I"},      {0x020B, U"i"},      {0x020C, U"O"},
    {0x020D, U"o"},      {0x020E, U"O"},      {0x020F, U"o"},      {0x0210, U"R"},
    {0x0211, U"r"},      {0x0212, U"R"},      {0x0213, U"r"},      {0x0214, U"U"},
    {0x0215, U"u"},      {0x0216, U"U"},      {0x0217, U"u"},      {0x0218, U"S"},
    {0x0219, U"s"},      {0x021A, U"T"},      {0x021B, U"t"},      {0x021E, U"H"},
    {0x021F, U"h"},      {0x0221, U"d"},      {0x0226, U"A"},      {0x0227, U"a"},
    {0x0228, U"E"},      {0x0229, U"e"},      {0x022A, U"\u00D6"}, {0x022B, U"\u00F6"},
    {0x022C, U"\u00D5"}, {0x022D, U"\u00F5"}, {0x022E, U"O"},      {0x022F, U"o"},
    {0x0230, U"O"},      {0x0231, U"o"},      {0x0232, U"Y"},      {0x0233, U"y"},
    {0x0234, U"l"},      {0x0235, U"n"},      {0x0236, U"t"},      {0x0237, U"j"},
    {0x023A, U"A"},      {0x023B, U"C"},      {0x023C, U"c"},      {0x023E, U"T"},
    {0x0246, U"E"},      {0x0247, U"e"},      {0x0248, U"J"},      {0x0249, U"j"},
    {0x024C, U"R"},      {0x024D, U"r"},      {0x024E, U"Y"},      {0x024F, U"y"},
    {0x1E00, U"A"},      {0x1E01, U"a"},      {0x1E02, U"B"},      {0x1E03, U"b"},
    {0x1E04, U"B"},      {0x1E05, U"b"},      {0x1E06, U"B"},      {0x1E07, U"b"},
    {0x1E08, U"\u00C7"}, {0x1E09, U"\u00E7"}, {0x1E0A, U"D"},      {0x1E0B, U"d"},
    {0x1E0C, U"D"},      {0x1E0D, U"d"},      {0x1E0E, U"D"},      {0x1E0F, U"d"},
    {0x1E10, U"D"},      {0x1E11, U"d"},      {0x1E12, U"D"},      {0x1E13, U"d"},
    {0x1E14, U"E"},      {0x1E15, U"e"},      {0x1E16, U"E"},      {0x1E17, U"e"},
    {0x1E18, U"E"},      {0x1E19, U"e"},      {0x1E1A, U"E"},      {0x1E1B, U"e"},
    {0x1E1C, U"E"},      {0x1E1D, U"e"},      {0x1E1E, U"F"},      {0x1E1F, U"f"},
    {0x1E20, U"G"},      {0x1E21, U"g"},      {0x1E22, U"H"},      {0x1E23, U"h"},
    {0x1E24, U"H"},      {0x1E25, U"h"},      {0x1E26, U"H"},      {0x1E27, U"h"},
    {0x1E28, U"H"},      {0x1E29, U"h"},      {0x1E2A, U"H"},      {0x1E2B, U"h"},
    {0x1E2C, U"I"},      {0x1E2D, U"i"},      {0x1E2E, U"\u00CF"}, {0x1E2F, U"\u00EF"},
    {0x1E30, U"K"},      {0x1E31, U"k"},      {0x1E32, U"K"},      {0x1E33, U"k"},
    {0x1E34, U"K"},      {0x1E35, U"k"},      {0x1E36, U"L"},      {0x1E37, U"l"},
    {0x1E38, U"L"},      {0x1E39, U"l"},      {0x1E3A, U"L"},      {0x1E3B, U"l"},
    {0x1E3C, U"L"},      {0x1E3D, U"l"},      {0x1E3E, U"M"},      {0x1E3F, U"m"},
    {0x1E40, U"M"},      {0x1E41, U"m"},      {0x1E42, U"M"},      {0x1E43, U"m"},
    {0x1E44, U"N"},      {0x1E45, U"n"},      {0x1E46, U"N"},      {0x1E47, U"n"},
    {0x1E48, U"N"},      {0x1E49, U"n"},      {0x1E4A, U"N"},      {0x1E4B, U"n"},
    {0x1E4C, U"\u00D5"}, {0x1E4D, U"\u00F5"}, {0x1E4E, U"\u00D5"}, {0x1E4F, U"\u00F5"},
    {0x1E50, U"O"},      {0x1E51, U"o"},      {0x1E52, U"O"},      {0x1E53, U"o"},
    {0x1E54, U"P"},      {0x1E55, U"p"},      {0x1E56, U"P"},      {0x1E57, U"p"},
    {0x1E58, U"R"},      {0x1E59, U"r"},      {0x1E5A, U"R"},      {0x1E5B, U"r"},
    {0x1E5C, U"R"},      {0x1E5D, U"r"},      {0x1E5E, U"R"},      {0x1E5F, U"r"},
    {0x1E60, U"S"},      {0x1E61, U"s"},      {0x1E62, U"S"},      {0x1E63, U"s"},
    {0x1E64, U"S"},      {0x1E65, U"s"},      {0x1E66, U"S"},      {0x1E67, U"s"},
    {0x1E68, U"S"},      {0x1E69, U"s"},      {0x1E6A, U"T"},      {0x1E6B, U"t"},
    {0x1E6C, U"T"},      {0x1E6D, U"t"},      {0x1E6E, U"T"},      {0x1E6F, U"t"},
    {0x1E70, U"T"},      {0x1E71, U"t"},      {0x1E72, U"U"},      {0x1E73, U"u"},
    {0x1E74, U"U"},      {0x1E75, U"u"},      {0x1E76, U"U"},      {0x1E77, U"u"},
    {0x1E78, U"U"},      {0x1E79, U"u"},      {0x1E7A, U"U"},      {0x1E7B, U"u"},
    {0x1E7C, U"V"},      {0x1E7D, U"v"},      {0x1E7E, U"V"},      {0x1E7F, U"v"},
    {0x1E80, U"W"},      {0x1E81, U"w"},      {0x1E82, U"W"},      {0x1E83, U"w"},
    {0x1E84, U"W"},      {0x1E85, U"w"},      {0x1E86, U"W"},      {0x1E87, U"w"},
    {0x1E88, U"W"},      {0x1E89, U"w"},      {0x1E8A, U"X"},      {0x1E8B, U"x"},
    {0x1E8C, U"X"},      {0x1E8D, U"x"},      {0x1E8E, U"Y"},      {0x1E8F, U"y"},
    {0x1E90, U"Z"},      {0x1E91, U"z"},      {0x1E92, U"Z"},      {0x1E93, U"z"},
    {0x1E94, U"Z"},      {0x1E95, U"z"},      {0x1E96, U"h"},      {0x1E97, U"t"},
    {0x1E98, U"w"},      {0x1E99, U"y"},      {0x1E9E, U"SS"},     {0x1EA0, U"A"},
    {0x1EA1, U"a"},      {0x1EA2, U"A"},      {0x1EA3, U"a"},      {0x1EA4, U"\u00C2"},
    {0x1EA5, U"\u00E2"}, {0x1EA6, U"\u00C2"}, {0x1EA7, U"\u00E2"}, {0x1EA8, U"\u00C2"},
    {0x1EA9, U"\u00E2"}, {0x1EAA, U"\u00C2"}, {0x1EAB, U"\u00E2"}, {0x1EAC, U"A"},
    {0x1EAD, U"a"},      {0x1EAE, U"A"},      {0x1EAF, U"a"},      {0x1EB0, U"A"},
    {0x1EB1, U"a"},      {0x1EB2, U"A"},      {0x1EB3, U"a"},      {0x1EB4, U"A"},
    {0x1EB5, U"a"},      {0x1EB6, U"A"},      {0x1EB7, U"a"},      {0x1EB8, U"E"},
    {0x1EB9, U"e"},      {0x1EBA, U"E"},      {0x1EBB, U"e"},      {0x1EBC, U"E"},
    {0x1EBD, U"e"},      {0x1EBE, U"\u00CA"}, {0x1EBF, U"\u00EA"}, {0x1EC0, U"\u00CA"},
    {0x1EC1, U"\u00EA"}, {0x1EC2, U"\u00CA"}, {0x1EC3, U"\u00EA"}, {0x1EC4, U"\u00CA"},
    {0x1EC5, U"\u00EA"}, {0x1EC6, U"E"},      {0x1EC7, U"e"},      {0x1EC8, U"I"},
    {0x1EC9, U"i"},      {0x1ECA, U"I"},      {0x1ECB, U"i"},      {0x1ECC, U"O"},
    {0x1ECD, U"o"},      {0x1ECE, U"O"},      {0x1ECF, U"o"},      {0x1ED0, U"\u00D4"},
    {0x1ED1, U"\u00F4"}, {0x1ED2, U"\u00D4"}, {0x1ED3, U"\u00F4"}, {0x1ED4, U"\u00D4"},
    {0x1ED5, U"\u00F4"}, {0x1ED6, U"\u00D4"}, {0x1ED7, U"\u00F4"}, {0x1ED8, U"O"},
    {0x1ED9, U"o"},      {0x1EDA, U"O"},      {0x1EDB, U"o"},      {0x1EDC, U"O"},
    {0x1EDD, U"o"},      {0x1EDE, U"O"},      {0x1EDF, U"o"},      {0x1EE0, U"O"},
    {0x1EE1, U"o"},      {0x1EE2, U"O"},      {0x1EE3, U"o"},      {0x1EE4, U"U"},
    {0x1EE5, U"u"},      {0x1EE6, U"U"},      {0x1EE7, U"u"},      {0x1EE8, U"U"},
    {0x1EE9, U"u"},      {0x1EEA, U"U"},      {0x1EEB, U"u"},      {0x1EEC, U"U"},
    {0x1EED, U"u"},      {0x1EEE, U"U"},      {0x1EEF, U"u"},      {0x1EF0, U"U"},
    {0x1EF1, U"u"},      {0x1EF2, U"Y"},      {0x1EF3, U"y"},      {0x1EF4, U"Y"},
    {0x1EF5, U"y"},      {0x1EF6, U"Y"},      {0x1EF7, U"y"},      {0x1EF8, U"Y"},
    {0x1EF9, U"y"}};

// Lower-case Cyrillic а-я (U+0430-U+044F) by the Russian passport scheme.
constexpr std::array<const char32_t*, 32> kRussian = {
    U"a",  U"b",  U"v",  U"g",    U"d",  U"e", U"zh", U"z", U"i",  U"i", U"k",
    U"l",  U"m",  U"n",  U"o",    U"p",  U"r", U"s",  U"t", U"u",  U"f", U"kh",
    U"ts", U"ch", U"sh", U"shch", U"ie", U"y", U"",   U"e", U"iu", U"ia"};

// Lower-case Greek α-ω (U+03B1-U+03C9), as Greek passports write it.
constexpr std::array<const char32_t*, 25> kGreek = {
    U"a", U"v", U"g", U"d", U"e", U"z", U"i", U"th", U"i", U"k",  U"l",  U"m", U"n",
    U"x", U"o", U"p", U"r", U"s", U"s", U"t", U"y",  U"f", U"ch", U"ps", U"o"};

bool IsLatinLetter(char32_t c) {
  // The two exclusions are the multiplication sign U+00D7 and the division sign U+00F7, which sit
  // among the accented letters. The value 0, used for "nothing before", is no letter, so the start
  // of a name counts as the start of a word.
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}
bool IsUpperLatin(char32_t c) {
  // The range stops at U+00DE because U+00DF, ß, is a lower-case letter; U+00D7 is the
  // multiplication sign.
  return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// The lower-case letters that stand for the lower-case Cyrillic letter c (none for a letter
// the scheme leaves out), or no value for a character that is no Cyrillic letter.
std::optional<std::u32string> CyrillicLetters(char32_t c, char32_t before, CyrillicScheme scheme) {
  // before is a letter of the output, not of the typed text, so the test is for Latin letters. A
  // space, a hyphen or a digit starts a new word. An apostrophe does not: under the Ukrainian
  // scheme м'я gives m'ia, not m'ya.
  const bool word_start = !IsLatinLetter(before) && before != U'\'';
  // Only the letters that this scheme writes in its own way are handled here. The rest fall
  // through to the shared letters and then to kRussian, so this switch must come first: и would
  // otherwise come out as i instead of y.
  if (scheme == CyrillicScheme::Ukrainian) {
    switch (c) {
      case U'г':
        // зг is zgh, so that it is not read as the zh of ж.
        return before == U'z' || before == U'Z' ? U"gh" : U"h";
      case U'и':
        return U"y";
      case U'й':
        // The position in the word decides: Юрій becomes Yurii, with yu for the first letter and a
        // plain i for the last.
        return word_start ? U"y" : U"i";
      case U'ю':
        return word_start ? U"yu" : U"iu";
      case U'я':
        return word_start ? U"ya" : U"ia";
      case U'щ':
        return U"shch";
      default:
        break;
    }
  }
  // These letters lie outside the run а-я that kRussian covers, and they are written alike under
  // either scheme.
  switch (c) {
    case U'ґ':
      return U"g";
    case U'є':
      return word_start ? U"ye" : U"ie";
    case U'і':
      return U"i";
    case U'ї':
      return word_start ? U"yi" : U"i";
    case U'ё':
      return U"e";
    case U'ў':
      return U"u";
    case U'ј':
      return U"j";
    case U'љ':
      return U"lj";
    case U'њ':
      return U"nj";
    case U'ђ':
      return U"d";
    case U'ћ':
      return U"c";
    case U'џ':
      return U"dz";
    case U'ѓ':
      return U"g";
    case U'ќ':
      return U"k";
    case U'ѕ':
      return U"dz";
    default:
      break;
  }
  // The bounds keep the index within 0 to 31: щ is U+0449, 0x19 above а, so it takes entry 25,
  // shch. The soft sign ь finds an empty string, which is still a value: a known letter that is
  // written as nothing.
  if (c >= U'а' && c <= U'я') return kRussian[c - U'а'];
  return std::nullopt;
}

// The lower-case form of a Cyrillic or Greek capital, or 0.
char32_t LowerOfCapital(char32_t c) {
  // These 32 capitals stand 0x20 below their small letters: Щ, U+0429, gives U+0449.
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                 // А-Я
  // This row is 0x50 away from its small letters instead: Ї, U+0407, gives U+0457.
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;                 // Ѐ-Џ
  if (c == 0x0490) return 0x0491;                                  // Ґ
  // U+03A2 is unassigned. Its place in the lower-case row, U+03C2, is the final sigma, which has
  // no capital of its own.
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 0x20;  // Α-Ω
  // The accented Greek capitals have no common distance to their small letters: Ά is 0x26 away, Ό
  // 0x40. They are therefore listed one by one.
  switch (c) {
    case 0x0386:
      return 0x03AC;
    case 0x0388:
      return 0x03AD;
    case 0x0389:
      return 0x03AE;
    case 0x038A:
      return 0x03AF;
    case 0x038C:
      return 0x03CC;
    case 0x038E:
      return 0x03CD;
    case 0x038F:
      return 0x03CE;
    case 0x03AA:
      return 0x03CA;
    case 0x03AB:
      return 0x03CB;
    default:
      // Callers use the result as a truth value too, so 0 has to keep meaning "not a capital known
      // here".
      return 0;
  }
}

// Expects c in lower case, as LowerOfCapital leaves it; a capital would match nothing here and
// give no value. before is the last Latin letter written and matters for υ alone.
std::optional<std::u32string> GreekLetters(char32_t c, char32_t before) {
  // These forms lie outside α-ω, so without this step they would miss the table below. It also has
  // to come before the test for ου, so that ού is recognised as well.
  switch (c) {  // the accented and diaeresis forms: their base letter
    case 0x03AC:
      c = U'α';
      break;
    case 0x03AD:
      c = U'ε';
      break;
    case 0x03AE:
      c = U'η';
      break;
    case 0x03AF:
    case 0x03CA:
    case 0x0390:
      c = U'ι';
      break;
    case 0x03CC:
      c = U'ο';
      break;
    case 0x03CD:
    case 0x03CB:
    case 0x03B0:
      c = U'υ';
      break;
    case 0x03CE:
      c = U'ω';
      break;
    default:
      break;
  }
  // Must run before the table lookup, which would give y. The o is already in the name, so only
  // the u is added: Νίκου becomes Nikou. A capital O is tested too, for names in capitals such as
  // ΝΙΚΟΥ.
  if (c == U'υ' && (before == U'o' || before == U'O')) return U"u";  // ου is ou
  // The 25 places include the final sigma ς between ρ and σ, which is why kGreek holds s twice in
  // a row.
  if (c >= U'α' && c <= U'ω') return kGreek[c - U'α'];
  return std::nullopt;
}

// Handles ASCII only, which is enough because the Greek and Cyrillic spellings it is applied to
// are plain a-z. Accented letters from kLatin never pass through it.
char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  return c;
}

const Near* NearLatin(char32_t c) {
  // Finds the first entry whose code is not below c. The table has gaps, so that entry may belong
  // to another letter: U+0181 lands on U+0189, and the comparison below turns it into null.
  const auto* near = std::lower_bound(std::begin(kLatin), std::end(kLatin), c,
                                      [](const Near& n, char32_t x) { return n.from < x; });
  // The end test must come first: a character above the last entry, such as any beyond U+1EF9,
  // leaves near past the table, where it may not be read.
  return near != std::end(kLatin) && near->from == c ? near : nullptr;
}

// A capital of any script a name may be typed in.
bool IsCapital(char32_t c) {
  // Takes a character as typed, unlike IsUpperLatin, which sees only Latin-1. The value 0 that
  // stands for the end of the text is not a capital.
  if (IsUpperLatin(c) || LowerOfCapital(c)) return true;
  const Near* near = NearLatin(c);
  // A letter from the table counts as a capital when its replacement starts with one: Š through S,
  // and the mixed-case U+01C5 through the D of Dz.
  return near && IsUpperLatin(near->to[0]);
}

// The typographic apostrophes and quotes and the dashes, as Latin-1 writes them.
std::optional<std::u32string> Punctuation(char32_t c) {
  // What is written here becomes before for the next letter. A curly apostrophe therefore keeps a
  // Ukrainian word together just as a typed ' does, while a dash turned into - starts a new word.
  switch (c) {
    case 0x2018:  // ‘
    case 0x2019:  // ’, also the Ukrainian apostrophe
    case 0x201A:  // ‚
    case 0x02BC:  // ʼ
      return U"'";
    case 0x201C:  // “
    case 0x201D:  // ”
    case 0x201E:  // „
      return U"\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:  // –
    case 0x2014:  // —
      return U"-";
    default:
      return std::nullopt;
  }
}

}  // namespace

// An empty string means a letter that the scheme leaves out; no value means a character that
// nothing here can write. before must be the last letter of the result so far and after the next
// typed character, each 0 when there is none.
std::optional<std::u32string> NameLetters(char32_t c, char32_t before, char32_t after,
                                          CyrillicScheme scheme) {
  // Whatever a name may already hold stays exactly as typed, spaces and accented letters included,
  // whatever the scheme. Control characters fail this test, match nothing further down and end
  // with no value.
  if (IsLatin1Name(c)) return std::u32string(1, c);
  // Returns at once because the table keeps separate entries for capitals and small letters, so
  // the capitalising below is not needed.
  if (const Near* near = NearLatin(c)) return near->to;
  if (std::optional<std::u32string> mark = Punctuation(c)) return mark;

  // Kept apart from letter because it also records, further down, that the typed character was a
  // capital.
  const char32_t lower = LowerOfCapital(c);
  const char32_t letter = lower ? lower : c;
  // The range is the Greek block. Everything else goes to CyrillicLetters, which gives no value
  // for characters of other scripts.
  std::optional<std::u32string> out = letter >= 0x0370 && letter <= 0x03FF
                                          ? GreekLetters(letter, before)
                                          : CyrillicLetters(letter, before, scheme);
  // The test for empty protects the access to the first letter: a capital Ь has no letters to
  // raise. A lone capital raises only that first letter, giving Shch. A capital on either side
  // raises them all, so the last letter of ПЛЮЩ, with nothing after it, still gives SHCH because
  // of the U before it, and the name is PLIUSHCH.
  if (lower && out && !out->empty()) {
    (*out)[0] = Upper((*out)[0]);
    // In a run of capitals, as passports write a surname: ЩУКА is SHCHUKA, Щука Shchuka.
    if (IsUpperLatin(before) || IsCapital(after))
      for (char32_t& x : *out) x = Upper(x);
  }
  // Still without a value when neither script knew the character; the caller decides what becomes
  // of it.
  return out;
}

// The result can be longer than the text, as one character may become up to four letters, and no
// length limit is applied here.
std::u32string NameOfText(std::u32string_view typed, CyrillicScheme scheme) {
  std::u32string name;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // The next character is passed untranslated, which is why NameLetters tests it with IsCapital
    // and before with IsUpperLatin.
    const char32_t after = i + 1 < typed.size() ? typed[i + 1] : 0;
    // The last letter is taken from the name, not from typed[i - 1]. A character that adds
    // nothing, such as ь or an unknown symbol, is thus skipped over, and the next letter still
    // sees the one written before it.
    name += NameLetters(typed[i], name.empty() ? 0 : name.back(), after, scheme)
                .value_or(std::u32string());
  }
  // Each character here is within Latin-1 but still held as char32_t. Text made up only of unknown
  // characters gives an empty name.
  return name;
}

}  // namespace records
