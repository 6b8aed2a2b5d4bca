// Reads the command line before any window exists, so --help works without a display.
#include "screen/command_line.h"

namespace screen {

namespace {

constexpr std::string_view kUsage =
    "Usage: calvorin [OPTION]\n"
    "A hexagonal puzzle game: place coloured tiles on a field of 61 cells; three or more of one\n"
    "colour in a straight line vanish and score.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "With no option the game starts on the whole screen. An installed copy keeps its options in\n"
    "$XDG_CONFIG_HOME/calvorin/calvorin.ini (~/.config by default) and its high scores in\n"
    "$XDG_DATA_HOME/calvorin/caltop.txt (~/.local/share); a copy run from its own folder keeps\n"
    "both beside itself when it may write there.\n";

}  // namespace

std::string_view Version() {
  return CALVORIN_VERSION;
}

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  if (args.empty()) return result;
  result.startGame = false;
  bool help = false;
  for (const std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg != "--version" && arg != "-V") {
      // The first argument we do not know ends it: one line, then the hint.
      const bool option = arg.size() > 1 && arg.front() == '-';
      result.err = std::string("calvorin: ") +
                   (option ? "unknown option '" : "unexpected argument '") + std::string(arg) +
                   "'\nTry 'calvorin --help' for more information.\n";
      result.exitCode = 2;
      return result;
    }
  }
  result.out = help ? std::string(kUsage) : "calvorin " + std::string(Version()) + "\n";
  return result;
}

}  // namespace screen
