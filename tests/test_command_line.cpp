// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each argument list asks for, prints and ends with.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screen/command_line.h"
#include "screen/program.h"

using screen::ParseCommandLine;

// Feeds tables of argument lists to ParseCommandLine and checks the CommandLine value it returns,
// so no game is started here. The first test settles which of five answers a list gets and the
// exact text and exit code that go with it. The other two look at what an accepted list carries:
// the window and fullscreen flags, then the scale. Help and version text is expected in out with
// exit code 0, refusals in err with exit code 2. The tests share no state, so their order does not
// matter.
TEST(CommandLine, EachArgumentListGetsItsAnswer) {
  enum Answer { kGame, kUsage, kVersion, kUnknownOption, kUnexpectedArgument };
  struct Case {
    std::vector<std::string_view> args;
    Answer answer;
    std::string_view named;  // the argument an error names
  };
  // Help wins over version wherever it stands, yet an unknown option after --help is still
  // refused, so the whole list counts. Names must match exactly: --full does not abbreviate
  // --fullscreen. A lone dash and an empty string are arguments, not options.
  const Case cases[] = {
      {{}, kGame, ""},
      {{"--help"}, kUsage, ""},
      {{"-h"}, kUsage, ""},
      {{"--version"}, kVersion, ""},
      {{"-V"}, kVersion, ""},
      {{"--version", "--help"}, kUsage, ""},
      {{"--window"}, kGame, ""},
      {{"--fullscreen", "--scale", "2"}, kGame, ""},
      {{"--full"}, kUnknownOption, "--full"},
      {{"--window=1"}, kUnknownOption, "--window=1"},
      {{"-x"}, kUnknownOption, "-x"},
      {{"--help", "--bogus"}, kUnknownOption, "--bogus"},
      {{"--HELP"}, kUnknownOption, "--HELP"},
      {{"--help="}, kUnknownOption, "--help="},
      {{"save.txt"}, kUnexpectedArgument, "save.txt"},
      {{"-"}, kUnexpectedArgument, "-"},
      {{""}, kUnexpectedArgument, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    // The quotes keep an empty argument visible: {""} traces as '' while an empty list traces as
    // nothing.
    for (auto a : c.args) trace += "'" + std::string(a) + "' ";
    SCOPED_TRACE(trace);
    const screen::CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.startGame, c.answer == kGame);
    switch (c.answer) {
      case kGame:
        EXPECT_TRUE(got.out.empty() && got.err.empty());
        EXPECT_EQ(got.exitCode, 0);
        break;
      case kUsage:
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(got.out.rfind("Usage: calvorin [OPTION]...\n", 0), 0u) << got.out;
        EXPECT_NE(got.out.find("calvorin.prefs"), std::string::npos) << got.out;
        for (const char* option : {"--help", "--version", "--window", "--fullscreen", "F11"})
          EXPECT_NE(got.out.find(option), std::string::npos) << option;
        EXPECT_TRUE(got.err.empty());
        EXPECT_EQ(got.exitCode, 0);
        break;
      case kVersion:
        EXPECT_EQ(got.out, "calvorin " + std::string(screen::Version()) + "\n");
        EXPECT_TRUE(got.err.empty());
        EXPECT_EQ(got.exitCode, 0);
        break;
      case kUnknownOption:
      case kUnexpectedArgument: {
        const std::string kind =
            c.answer == kUnknownOption ? "unknown option '" : "unexpected argument '";
        // The quote opened in kind closes here: -x gives unknown option '-x'.
        EXPECT_EQ(got.err, "calvorin: " + kind + std::string(c.named) +
                               "'\nTry 'calvorin --help' for more information.\n");
        EXPECT_TRUE(got.out.empty());
        EXPECT_EQ(got.exitCode, 2);
        break;
      }
    }
  }
}

TEST(CommandLine, TheLastOfWindowAndFullscreenWins) {
  struct Case {
    std::vector<std::string_view> args;
    bool window, fullscreen;
  };
  // With neither option both flags stay false, and an option standing between the two does not
  // disturb the order.
  const Case cases[] = {
      {{}, false, false},
      {{"--window"}, true, false},
      {{"--fullscreen"}, false, true},
      {{"--window", "--fullscreen"}, false, true},
      {{"--fullscreen", "--scale=2", "--window"}, true, false},
  };
  for (const Case& c : cases) {
    const screen::CommandLine got = ParseCommandLine(c.args);
    EXPECT_TRUE(got.startGame);
    EXPECT_EQ(got.window, c.window) << c.args.size();
    EXPECT_EQ(got.fullscreen, c.fullscreen) << c.args.size();
  }
}

TEST(CommandLine, ScaleTakesAMultipleOfATwentiethFromOne) {
  struct Case {
    std::vector<std::string_view> args;
    // Counting twentieths keeps steps of 0.05 exact: 2.35 is 2 * 20 + 7 = 47. The smallest
    // accepted value is 20, so 0 is free to mean refused.
    int scale;  // in twentieths; 0: refused
    std::string_view named;
  };
  // Trailing zeros are harmless, but 1.125 would be 22.5 twentieths and is refused. The top is
  // inclusive: 1000 gives 20000, while 1000.05 is one step too far.
  const Case cases[] = {
      {{"--scale", "2"}, 40, ""},
      {{"--scale=3"}, 60, ""},
      {{"--scale", "1"}, 20, ""},
      {{"--scale", "0"}, 0, "0"},
      {{"--scale", "1.5"}, 30, ""},
      {{"--scale=2.35"}, 47, ""},
      {{"--scale", "1.05"}, 21, ""},
      {{"--scale", "1.80"}, 36, ""},
      {{"--scale", "1.500"}, 30, ""},
      {{"--scale", "0.95"}, 0, "0.95"},
      {{"--scale", "1.33"}, 0, "1.33"},
      {{"--scale", "1.125"}, 0, "1.125"},
      {{"--scale", "1.5."}, 0, "1.5."},
      {{"--scale", "1,5"}, 0, "1,5"},
      {{"--scale", "2."}, 0, "2."},
      {{"--scale", ".5"}, 0, ".5"},
      {{"--scale", "x"}, 0, "x"},
      {{"--scale"}, 0, ""},
      {{"--scale=-1"}, 0, "-1"},
      {{"--scale="}, 0, ""},
      {{"--scale", "1000"}, 20000, ""},
      {{"--scale", "1001"}, 0, "1001"},
      {{"--scale", "1000.05"}, 0, "1000.05"},
      {{"--scale=5000"}, 0, "5000"},
  };
  static_assert(kMaxScale == 1000, "the refusal below names the limit");
  for (const Case& c : cases) {
    std::string trace;
    for (auto a : c.args) trace += "'" + std::string(a) + "' ";
    SCOPED_TRACE(trace);
    const screen::CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.startGame, c.scale != 0);
    // An absent scale reads as 0, so a refused list must not carry a usable one.
    EXPECT_EQ(got.scale ? got.scale->n : 0, c.scale);
    if (c.scale == 0) {
      EXPECT_EQ(got.err, "calvorin: --scale takes a number from 1 to 1000 in steps of 0.05, not '" +
                             std::string(c.named) +
                             "'\nTry 'calvorin --help' for more information.\n");
      EXPECT_EQ(got.exitCode, 2);
    }
  }
  // The first test's list of options does not include --scale, so its place in the help text is
  // checked here.
  const screen::CommandLine help = ParseCommandLine(std::vector<std::string_view>{"--help"});
  EXPECT_NE(help.out.find("--scale N"), std::string::npos);
}
