// The game's two pages: the help page beside the program, and its part on more games, whose
// address is kept scrambled.
#pragma once

#include <string>
#include <string_view>

#include "platform/browser.h"

namespace screen {

inline constexpr const char* kHelpFile = "help.htm";

// The help page in folder (ending with '/') for a language ("pt_BR"): help.pt_BR.htm, else
// help.pt.htm, else the English help.htm.
std::string HelpPageFor(const std::string& folder, const std::string& language);

// Opens the more-games part of the help page at help_page in the browser, unscrambling its
// address afresh for each step.
bool OpenMoreGames(const std::string& help_page,
                   const platform::Spawner& spawn = platform::SpawnDetached);

// A file's address for a browser: "file://" and the absolute path, every byte but letters,
// digits and -._~/ written as %XX; a path from a drive ("C:/...") as "file:///C:/...".
std::string FileAddress(const std::string& path);

// The plain text of a scrambled stored text; Scramble is its inverse. Each byte in the
// printable range 32..126 is rotated within that range by an amount that depends on its
// position i (counted from 1): (17 * i + 5) mod 95, backwards in `ame`, forwards in Scramble.
// Other bytes stay as they are, so the result always has as many characters as the source.
std::string ame(std::string_view source);
std::string Scramble(std::string_view plain);

// The more-games part's place in the help page as stored: scrambled. The plain text exists
// only in the strings that MoreGamesAddress returns.
extern const char kScrambledMoreGames[];

// The address of the more-games part of the help page at help_page, its place unscrambled
// anew on every call. The page is the game's own, so the list is there without a network.
std::string MoreGamesAddress(const std::string& help_page);

}  // namespace screen
