// The more-games page and the scrambling that keeps its address out of plain sight.
#include "screen/links.h"

#include <cctype>
#include <filesystem>

#include "platform/browser.h"
#include "records/file_system.h"

namespace screen {

// For "pt_BR" the names tried are "pt_BR" and "pt". Without an underscore find gives npos, substr
// keeps the whole name, and the same page is merely tried twice.
std::string HelpPageFor(const std::string& folder, const std::string& language) {
  // The whole name first, then the language without its country.
  for (const std::string& name : {language, language.substr(0, language.find('_'))}) {
    // An empty language would otherwise ask for "help..htm".
    if (name.empty()) continue;
    const std::string page = folder + "help." + name + ".htm";
    // With an error code passed in, a failed lookup counts as no page instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(records::sys::PathOf(page), error)) return page;
  }
  return folder + kHelpFile;
}

const char kScrambledMoreGames[] = "95H\\`9%0MVu";

namespace {

constexpr int kFirstPrintable = 32;
constexpr int kPrintableCount = 95;

// Position 1 gives 22, position 6 gives 107 mod 95 = 12.
int Amount(std::size_t position) {
  return static_cast<int>((17 * position + 5) % kPrintableCount);
}

std::string Rotate(std::string_view source, int direction) {
  std::string result;
  result.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    // Through unsigned char, so bytes above 127 do not turn negative where char is signed.
    const int c = static_cast<unsigned char>(source[i]);
    if (c < kFirstPrintable || c >= kFirstPrintable + kPrintableCount) {
      result += source[i];
      continue;
    }
    // The remainder can be negative going backwards, hence the second addition and modulo: a space
    // at position 1 gives 0 - 22 = -22, then 73, the character 105 ('i'). Forwards, 73 + 22 = 95
    // wraps to 0, the space again.
    const int shifted = (c - kFirstPrintable + direction * Amount(i + 1)) % kPrintableCount;
    result += static_cast<char>(kFirstPrintable + (shifted + kPrintableCount) % kPrintableCount);
  }
  return result;
}

}  // namespace

std::string ame(std::string_view source) {
  return Rotate(source, -1);
}

std::string Scramble(std::string_view plain) {
  return Rotate(plain, +1);
}

std::string FileAddress(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  // A path from a drive (Windows' "C:/...") takes a third slash and keeps the drive's colon,
  // as browsers read such an address.
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && path[2] == '/';
  if (drive) address += '/';
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char ch = path[i];
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
                       (drive && i == 1);
    if (plain) {
      address += ch;
    } else {
      address += '%';
      // High half first, then the low: byte 0xE9 is written %E9.
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

std::string MoreGamesAddress(const std::string& help_page) {
  // The unscrambled place is appended after the escaping, so its characters go in as they are.
  return FileAddress(help_page) + ame(kScrambledMoreGames);
}

bool OpenMoreGames(const std::string& help_page, const platform::Spawner& spawn) {
  return platform::OpenDocument([&help_page] { return MoreGamesAddress(help_page); }, spawn);
}

}  // namespace screen
