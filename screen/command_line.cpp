// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the command line before any window exists, so --help works without a display.
#include "screen/command_line.h"

#include <cstdio>

#include "platform/i18n.h"
#include "screen/program.h"

namespace screen {

namespace {

constexpr const char* kUsage =
    // TRANSLATORS: the output of --help, before the paragraph on F11 and the records. Keep
    // the option names and CALVORIN_SCALE as they are, and the lines under 80 columns.
    N_("Usage: calvorin [OPTION]...\n"
       "A hexagonal puzzle game: place coloured tiles on a field of 61 cells; three or\n"
       "more of one colour in a straight line vanish and score.\n"
       "\n"
       "  -h, --help     show this help and exit\n"
       "  -V, --version  show the version and exit\n"
       "  --scale N      draw the play area N times its size, N from 1 to 1000 in steps\n"
       "                 of 0.05, such as 1.5 or 2.35 (also CALVORIN_SCALE=N); by default\n"
       "                 the largest that fits the screen or the window\n"
       "  --window       start in an ordinary window, this time\n"
       "  --fullscreen   start on the whole screen, this time\n");

}  // namespace

std::string_view Version() {
  return CALVORIN_VERSION;
}

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  bool help = false, version = false;
  const auto refuse = [&](const std::string& line) {
    result.startGame = false;
    result.err =
        "calvorin: " + line + "\n" + _("Try 'calvorin --help' for more information.") + "\n";
    result.exitCode = 2;
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version" || arg == "-V") {
      version = true;
    } else if (arg == "--window" || arg == "--fullscreen") {
      result.window = arg == "--window";
      result.fullscreen = !result.window;
    } else if (arg == "--scale" || arg.starts_with("--scale=")) {
      const std::string value(arg == "--scale" ? (i + 1 < args.size() ? args[++i] : "")
                                               : arg.substr(std::string_view("--scale=").size()));
      result.scale = ParseScale(value.c_str());
      if (!result.scale)
        return refuse(platform::Formatted(
            _("--scale takes a number from 1 to 1000 in steps of 0.05, not '%s'"), value));
    } else {
      // The first argument we do not know ends it: one line, then the hint.
      const bool option = arg.size() > 1 && arg.front() == '-';
      return refuse(platform::Formatted(
          option ? _("unknown option '%s'") : _("unexpected argument '%s'"), std::string(arg)));
    }
  }
  if (help || version) {
    result.startGame = false;
    result.out = help ? std::string(_(kUsage)) + "\n" + _(KeysAndPlaces())
                      : "calvorin " + std::string(Version()) + "\n";
  }
  return result;
}

}  // namespace screen
