// Help and links: the two-step opening, the detached start without a shell, `ame`, the page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "record_files.h"
#include "screen/links.h"

using namespace platform;
using namespace screen;
using records_test::TempDir;

namespace {

using Argv = std::vector<std::string>;

// A spawner that records each argument vector and answers from a script of results.
struct RecordingSpawner {
  // Answers in call order; a call beyond the end of this list is answered false.
  std::vector<bool> results;
  std::vector<Argv> calls;
  // The returned function keeps a pointer to this object, so the calls are recorded here and not
  // in a copy, and the object must outlive the function.
  Spawner Fn() {
    return [this](const Argv& argv) {
      calls.push_back(argv);
      // push_back has already raised the size, so call n reads results[n - 1]. The size test comes
      // first and keeps a surplus call from reading past the vector.
      return calls.size() <= results.size() && results[calls.size() - 1];
    };
  }
};

// True when this process has no child at all, running or exited.
bool NoChildren() {
  int status;
  // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that has
  // exited, so only -1 with ECHILD means there is no child.
  return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

// Waits for a program we started to leave a file; it runs on its own, so we poll.
bool WaitForFile(const std::filesystem::path& path) {
  // A thousand tries, 10 ms apart, allow about ten seconds before the wait gives up.
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Splits at each newline without adding an empty line for the last one: "1\nx\n" gives {"1", "x"},
// and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    // When no newline is left, end is npos and the count is huge; substr cuts it to the rest of
    // the text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A stand-in program: a shell script that writes its argument count and arguments, one per
// line, and the targets of its open descriptors, then publishes them by a rename.
void WriteStandIn(const std::filesystem::path& program, const std::filesystem::path& out,
                  int exitCode = 0) {
  std::ofstream script(program);
  // "$@" in quotes keeps each argument whole, and the count before them shows whether one was
  // split. The rename comes after both listings, so whoever sees the final name finds them
  // complete. ls and mv have full paths because the script may run with PATH reduced to a test
  // directory. The output path stands in single quotes and so must not contain one.
  script << "#!/bin/sh\n"
         << "printf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".args'\n"
         << "/bin/ls -l /proc/$$/fd/ > '" << out.string() << ".fds'\n"
         << "/bin/mv '" << out.string() << ".args' '" << out.string() << "'\n"
         << "exit " << exitCode << "\n";
  // Closing writes out the buffered text and drops the write handle; Linux refuses to execute a
  // file that is still open for writing.
  script.close();
  // Sets the execute bit, without which the start would fail.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// Sets PATH for one test and puts it back.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

}  // namespace

TEST(OpenDocument, BrowserFirstThenTheSystemHandler) {
  // A shell would split this path at the space and end the command at the semicolon; the expected
  // vectors hold it as one unchanged element.
  const std::string doc = "/home/a b/games;x/help.htm";
  struct Case {
    const char* what;
    std::vector<bool> results;
    std::vector<Argv> calls;
    bool opened;
  };
  // The handler is expected only after the browser's false, and the whole opening fails only when
  // both starts fail.
  const Case cases[] = {
      {"browser starts", {true}, {{"x-www-browser", doc}}, true},
      {"browser cannot start", {false, true}, {{"x-www-browser", doc}, {"xdg-open", doc}}, true},
      {"neither starts", {false, false}, {{"x-www-browser", doc}, {"xdg-open", doc}}, false},
  };
  for (const Case& c : cases) {
    RecordingSpawner spawner{c.results, {}};
    EXPECT_EQ(OpenDocument(doc, spawner.Fn()), c.opened) << c.what;
    EXPECT_EQ(spawner.calls, c.calls) << c.what;
  }
}

TEST(OpenDocument, MoreGamesOpensItsPartOfTheHelpPage) {
  const std::string page = "/home/a b/games;x/help.htm";
  // Written backwards, so that the plain part's name is nowhere in this program either.
  const std::string reversed = "semag-erom#mth.pleh/xB3%semag/b02%a/emoh///:elif";
  // Read back to front, the text has the space as %20 and the semicolon as %3B, while the # stays
  // bare because it separates the part from the page.
  const std::string address(reversed.rbegin(), reversed.rend());
  EXPECT_EQ(MoreGamesAddress(page), address);
  // Two refusals drive the opening through both steps, so the same address can be checked in each
  // call.
  RecordingSpawner spawner{{false, false}, {}};
  EXPECT_FALSE(OpenMoreGames(page, spawner.Fn()));
  EXPECT_EQ(spawner.calls, (std::vector<Argv>{{"x-www-browser", address}, {"xdg-open", address}}));
}

TEST(OpenDocument, AFilesAddressKeepsItsPathWhole) {
  // Slashes stay, and each escaped byte becomes % with two upper-case hex digits: é is C3 A9 in
  // UTF-8 and gives %C3%A9. A path that starts with a drive letter gains a slash in front and
  // keeps its colon, but in "/C:/x" the colon is an ordinary character and becomes %3A.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/share/calvorin/help.htm", "file:///usr/share/calvorin/help.htm"},
      {"/home/a b/J\xC3\xA9r/help.htm", "file:///home/a%20b/J%C3%A9r/help.htm"},
      {"/x/#?%&;'\"/h.htm", "file:///x/%23%3F%25%26%3B%27%22/h.htm"},
      {"C:/Users/Zo\xC3\xAB/Calvorin/help.htm", "file:///C:/Users/Zo%C3%AB/Calvorin/help.htm"},
      {"/C:/x", "file:///C%3A/x"},
  };
  for (const auto& [path, address] : cases) EXPECT_EQ(FileAddress(path), address) << path;
}

TEST(SpawnDetached, TheBrowserGetsTheDocumentAsOneArgumentWithNoShell) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("bin"));
  WriteStandIn(dir.Path("bin/x-www-browser"), dir.Path("browser"));
  WriteStandIn(dir.Path("bin/xdg-open"), dir.Path("handler"));
  // A descriptor of ours without close-on-exec: it must not reach the browser all the same.
  const std::string marker = dir.Path("marker-descriptor").string();
  records_test::WriteAll(marker, "");
  const int fd = ::open(marker.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);

  // If a shell read this name, it would split it at the spaces or run the touch inside it, which
  // would leave the file "pwned".
  const std::string doc =
      dir.Dir() + "my games/a b;$(touch " + dir.Dir() + "pwned)'\"&`id`|*/help.htm";
  bool opened;
  {
    ScopedPath path(dir.Path("bin").string());
    opened = OpenDocument(doc);
  }
  ::close(fd);
  EXPECT_TRUE(opened);
  // Checked before the wait below, when the browser may still be running: even then it must not be
  // a child of this process.
  EXPECT_TRUE(NoChildren()) << "a process of ours was left to reap";
  ASSERT_TRUE(WaitForFile(dir.Path("browser")));
  // The leading "1" is the argument count, so the whole path arrived as a single argument.
  EXPECT_EQ(Lines(records_test::ReadAll(dir.Path("browser"))),
            (std::vector<std::string>{"1", doc}));
  const std::string fds = records_test::ReadAll(dir.Path("browser.fds"));
  // Shows that the listing has content; an empty one would pass the marker check that follows
  // without proving anything.
  EXPECT_NE(fds.find("browser.fds"), std::string::npos) << "the listing shows its own output";
  EXPECT_EQ(fds.find("marker-descriptor"), std::string::npos) << fds;
  EXPECT_FALSE(std::filesystem::exists(dir.Path("pwned")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("handler"))) << "fallback taken needlessly";
}

TEST(SpawnDetached, ABrowserThatCannotBeExecutedFallsBackToTheHandler) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("bin"));
  // The name is found on PATH but the execution is refused, and that failure has to come back to
  // OpenDocument for the second step to happen.
  records_test::WriteAll(dir.Path("bin/x-www-browser"), "#!/bin/sh\n");  // not executable
  WriteStandIn(dir.Path("bin/xdg-open"), dir.Path("handler"));
  const std::string doc = dir.Dir() + "help.htm";
  bool opened;
  {
    ScopedPath path(dir.Path("bin").string());
    opened = OpenDocument(doc);
  }
  EXPECT_TRUE(opened);
  ASSERT_TRUE(WaitForFile(dir.Path("handler")));
  EXPECT_EQ(Lines(records_test::ReadAll(dir.Path("handler"))),
            (std::vector<std::string>{"1", doc}));
  EXPECT_TRUE(NoChildren());
}

TEST(SpawnDetached, AProgramThatStartsAndFailsCountsAsStarted) {
  TempDir dir;
  WriteStandIn(dir.Path("failing"), dir.Path("ran"), 3);
  // The result tells only whether the program could be executed. The script exits with 3 after
  // publishing its file, and the start still counts as a success.
  EXPECT_TRUE(SpawnDetached({dir.Path("failing").string(), "x"}));
  ASSERT_TRUE(WaitForFile(dir.Path("ran")));
  EXPECT_TRUE(NoChildren());
}

TEST(SpawnDetached, NeitherProgramOnThePathReturnsFalse) {
  TempDir dir;
  bool opened;
  {
    // The directory is empty, so neither name can be found in it.
    ScopedPath path(dir.Dir());
    opened = OpenDocument(dir.Dir() + "help.htm");
  }
  EXPECT_FALSE(opened);
  EXPECT_FALSE(SpawnDetached({dir.Dir() + "no-such-program"}));
  // An empty vector has no program name to start and must give false.
  EXPECT_FALSE(SpawnDetached({}));
  EXPECT_TRUE(NoChildren());
}

TEST(Ame, UnscramblesWhatScrambleMadeWithTheSameLength) {
  std::vector<std::string> sources = {"", "a", "https://calvorin.example.org/x", "~~~~~~~~"};
  std::string printable;
  for (int c = 32; c < 127; ++c) printable += static_cast<char>(c);
  sources.push_back(printable);
  sources.push_back(std::string(255, 'z'));
  std::string mixed;
  // 37 is odd, so the 255 values are all different: 11, 48, 85 and so on, covering every byte but
  // 230. Zero bytes and bytes above 127 are thus included.
  for (int i = 0; i < 255; ++i) mixed += static_cast<char>((i * 37 + 11) % 256);
  sources.push_back(mixed);
  for (const std::string& s : sources) {
    const std::string stored = Scramble(s);
    EXPECT_EQ(stored.size(), s.size());
    EXPECT_EQ(ame(stored), s) << s;
  }
  // The amount depends on the position: one letter repeated scrambles to different letters,
  // all of them printable.
  const std::string same = Scramble("aaaaaa");
  // Six different results from six equal letters mean that no two of these positions shift by the
  // same amount.
  EXPECT_EQ(std::set<char>(same.begin(), same.end()).size(), 6u) << same;
  for (char ch : Scramble(printable)) EXPECT_TRUE(ch >= 32 && ch < 127);
}

TEST(Ame, TheAddressIsStoredOnlyScrambled) {
  const std::string plain = ame(kScrambledMoreGames);
  const std::string stored = kScrambledMoreGames;
  ASSERT_EQ(plain.front(), '#') << "a part of the help page";
  EXPECT_EQ(stored.size(), plain.size());
  // Reads the running program's own file. The size check and the search for the stored text show
  // that the read and the search work, so not finding the plain text means something.
  const std::string binary = records_test::ReadAll("/proc/self/exe");
  ASSERT_GT(binary.size(), 100000u);
  EXPECT_NE(binary.find(stored), std::string::npos) << "the search would not find the text";
  EXPECT_EQ(binary.find(plain), std::string::npos) << "the plain address is in the program";
}

TEST(HelpPage, SitsBesideTheProgramInEveryLanguageAndNeedsNothingFromOutside) {
  // The tests run from build/tests/; the program and its help pages are in build/.
  const auto buildDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
  std::vector<std::string> files = {kHelpFile};
  // The macro holds language codes parted by white space; a code "xx" adds the file help.xx.htm.
  std::istringstream languages(CALVORIN_LANGUAGES);
  for (std::string language; languages >> language;) files.push_back("help." + language + ".htm");
  // The part More Games opens, with the command that installs each game it lists.
  const std::string part = "id=\"" + ame(kScrambledMoreGames).substr(1) + "\"";
  for (const std::string& file : files) {
    const std::string page = records_test::ReadAll(buildDir / file);
    ASSERT_FALSE(page.empty()) << (buildDir / file);
    // rfind from position 0 can match only at the very start, so the page must begin with the
    // doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << file;
    for (const char* outside : {"src=", "<link", "url(", "http:", "https:", "<script"})
      EXPECT_EQ(page.find(outside), std::string::npos) << file << ": " << outside;
    for (const char* topic : {"calvorin.ini", "caltop.txt", "+50", "270", "id=\"keys\""})
      EXPECT_NE(page.find(topic), std::string::npos) << file << ": " << topic;
    // The search for the install command starts here, so a command earlier on the page does not
    // count.
    const std::size_t at = page.find(part);
    ASSERT_NE(at, std::string::npos) << file << ": " << part;
    EXPECT_NE(page.find("sudo apt install ", at), std::string::npos) << file;
  }
}
