// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a program without a shell, and opening a document in the web browser.
#include "platform/browser.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform {

namespace {

// The places execve is tried, in order, as a shell's PATH search would try them.
std::vector<std::string> Candidates(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return {program};
  const char* env = std::getenv("PATH");
  const std::string_view path = env ? env : "/bin:/usr/bin";
  std::vector<std::string> candidates;
  std::size_t start = 0;
  while (true) {
    const auto colon = path.find(':', start);
    const std::string_view folder = path.substr(start, colon - start);
    std::string candidate(folder.empty() ? std::string_view(".") : folder);
    candidate.append(1, '/').append(program);
    candidates.push_back(std::move(candidate));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return candidates;
}

// Runs in the grandchild between fork and exec: only async-signal-safe calls from here on,
// since other threads of ours may have held locks when we forked.
[[noreturn]] void ExecInChild(const std::vector<const char*>& candidates, char* const* argv,
                              int reportFd, int fdLimit) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Nothing of ours beyond the standard streams may reach the program; the report pipe closes
  // on exec too, which is how the parent learns that the exec succeeded.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < fdLimit; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  int error = ENOENT;
  for (const char* candidate : candidates) {
    ::execve(candidate, argv, environ);
    error = errno;
  }
  ssize_t ignored = ::write(reportFd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Everything the child needs is built before fork: after it, no allocation.
  const std::vector<std::string> candidates = Candidates(argv[0]);
  if (candidates.empty()) return false;
  std::vector<const char*> candidatePtrs;
  for (const std::string& c : candidates) candidatePtrs.push_back(c.c_str());
  std::vector<char*> argvPtrs;
  for (const std::string& a : argv) argvPtrs.push_back(const_cast<char*>(a.c_str()));
  argvPtrs.push_back(nullptr);
  rlimit files{};
  int fdLimit = 1024;
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    fdLimit = static_cast<int>(std::min<rlim_t>(files.rlim_cur, 1 << 20));

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;

  // Fork twice: the middle process exits at once and we reap it; the program, orphaned, is
  // adopted and reaped by the system, so no zombie of ours is left and no SIGCHLD handling is
  // needed.
  const pid_t middle = ::fork();
  if (middle < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (middle == 0) {
    ::close(report[0]);
    ::setsid();  // out of our session: a Ctrl+C or hang-up meant for the game spares the browser
    const pid_t program = ::fork();
    if (program == 0) ExecInChild(candidatePtrs, argvPtrs.data(), report[1], fdLimit);
    if (program < 0) {
      const int error = errno;
      ssize_t ignored = ::write(report[1], &error, sizeof error);
      (void)ignored;
    }
    ::_exit(0);
  }

  ::close(report[1]);
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  // End of file without a word: the exec closed the last copy of the pipe, so it succeeded.
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  return got == 0;
}

bool OpenDocument(const std::function<std::string()>& document, const Spawner& spawn) {
  // No flag that every browser understands asks for a maximised window, so the window's size
  // and place are left to the browser.
  if (spawn({"x-www-browser", document()})) return true;
  return spawn({"xdg-open", document()});
}

bool OpenDocument(const std::string& document, const Spawner& spawn) {
  return OpenDocument([&] { return document; }, spawn);
}

}  // namespace platform
