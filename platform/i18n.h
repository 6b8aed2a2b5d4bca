// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language: gettext's catalog of the text domain "calvorin".
//
// Every word a player reads is written in English in the code and passes through _() where it
// is shown; N_() only marks a text for the catalog, for tables and for the rules, which hand
// the English text on and let the screen translate it. Without a catalog for the player's
// language (or under C or POSIX) _() gives the English text itself.
#pragma once

#include <map>
#include <string>

namespace platform {

inline constexpr const char* kTextDomain = "calvorin";

// Takes the language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext
// does) and looks for the catalogs in localeDir/LL/LC_MESSAGES/calvorin.mo. Only the messages
// category follows the player's locale: numbers and character classes stay as in C.
void OpenCatalog(const std::string& localeDir);

// The text in the player's language, UTF-8.
const char* Translate(const char* english);

// A translated line with its one %s filled in with value (the format as it stands when it
// has no room for it).
std::string Formatted(const char* format, const std::string& value);

// The language of the catalog in use ("de", "pt_BR"), from its header; empty for English.
std::string CatalogLanguage();

// The messages of one compiled catalog file (.mo), English to translated, the header under
// the empty text; empty when the file is missing or damaged. For the generator and the checks,
// which look at every language at once; the game itself goes through gettext.
std::map<std::string, std::string> ReadCatalogFile(const std::string& path);

}  // namespace platform

#ifndef _
#define _(english) ::platform::Translate(english)
#endif
#ifndef N_
#define N_(english) english
#endif
