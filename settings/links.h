// Opening the help page and the more-games page in the web browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

inline constexpr const char* kHelpFile = "help.htm";

// Starts a program with an argument vector, never through a shell: argv[0] is looked up in PATH
// the way a shell would, and the rest reach the program unchanged. The program runs detached
// in a session of its own, is reaped by the system rather than by us, and inherits none of our
// file descriptors beyond 0, 1 and 2. True once it has been executed, whatever it does later;
// false when it cannot be started at all.
bool SpawnDetached(const std::vector<std::string>& argv);

// Starts a program from an argument vector; true when it started. Tests pass their own.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// Opens a document (a file path or a web address) in two steps: first the system's preferred
// browser "x-www-browser" with the document as its one argument; if that cannot be started,
// "xdg-open" with the same document. The document is passed exactly as given. True when one
// of them started.
bool OpenDocument(const std::string& document, const Spawner& spawn = SpawnDetached);

// Opens the more-games page the same way, unscrambling its address afresh for each step.
bool OpenMoreGames(const Spawner& spawn = SpawnDetached);

// The plain text of a scrambled stored text; Scramble is its inverse. Each byte in the
// printable range 32..126 is rotated within that range by an amount that depends on its
// position i (counted from 1): (17 * i + 5) mod 95, backwards in `ame`, forwards in Scramble.
// Other bytes stay as they are, so the result always has as many characters as the source.
std::string ame(std::string_view source);
std::string Scramble(std::string_view plain);

// The more-games address as stored: scrambled. The plain address exists only in the strings
// that MoreGamesAddress returns.
extern const char kScrambledMoreGames[];

// The more-games address, unscrambled anew on every call.
std::string MoreGamesAddress();

}  // namespace settings
