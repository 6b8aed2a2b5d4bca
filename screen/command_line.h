// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: --help and --version answer without a window; anything else
// that is not the game itself is refused.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/scale.h"

namespace screen {

// What the arguments ask for: start the game, or print and end with exitCode.
struct CommandLine {
  bool startGame = true;
  int exitCode = 0;
  std::optional<platform::Scale> scale;  // --scale N, if given
  std::string out;                       // for stdout
  std::string err;                       // for stderr
  // --window or --fullscreen: the last one given.
  bool window = false, fullscreen = false;
};

// args are the arguments after the program's name. None, or only --scale N (--scale=N),
// --window and --fullscreen, starts the game; --help (-h) prints the usage, else --version
// (-V) the name and version, both ending with 0. Any other argument, or a scale that is no
// multiple of 1/20 from 1 (ParseScale), gives one line naming it and a hint at --help on stderr,
// and exit code 2, whatever else was asked for.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// The last paragraph of --help, untranslated: F11, and where this system's copies keep their
// records (command_line_posix.cpp, command_line_windows.cpp).
const char* KeysAndPlaces();

// The program's version, as the build set it.
std::string_view Version();

}  // namespace screen
