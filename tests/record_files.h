// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests of the record files: a private folder, whole-file reads and writes, and
// saves attempted in a child process whose writes fail.
#pragma once

// The children with failing writes are Linux's (fork, file modes, size limits); a Windows
// build has the folder and the whole-file helpers.
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "records/record_file.h"

namespace records_test {

// A fresh folder, removed with its contents at the end of the test.
class TempDir {
 public:
  TempDir() {
#ifdef _WIN32
    std::random_device random;
    for (;;) {
      path_ = std::filesystem::temp_directory_path() / ("calvorin-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) break;
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "calvorin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
#endif
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing '/', as the program's own folder is given.
  std::string Dir() const {
    return path_.generic_string() + "/";
  }
  std::filesystem::path Path(const std::string& name) const {
    return path_ / name;
  }

  // Names of everything in the folder.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.insert(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second copy of the game as far as the locks go (calvorin-lock-holder): it holds dir's lock
// and its saved game from the start, once it has written ready, until the object ends.
class SecondCopy {
 public:
  SecondCopy(const std::string& dir, std::string ready) : ready_(std::move(ready)) {
    const std::string command =
        std::string(CALVORIN_LOCK_HOLDER) + " \"" + dir + "\" \"" + ready_ + "\"";
    pipe_ = popen(command.c_str(), "w");
    // Waits on the real process starting, not on a time being spent.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pipe_ && records::ReadFileHead(ready_, 1).status != records::FileHead::Status::Ok &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool Holding() const {
    return records::ReadFileHead(ready_, 1).status == records::FileHead::Status::Ok;
  }
  // Ends the holder; its status (0 when it held both and ended cleanly).
  int End() {
    if (!pipe_) return -1;
    const int status = pclose(pipe_);
    pipe_ = nullptr;
    return status;
  }
  ~SecondCopy() { End(); }

 private:
  std::string ready_;
  FILE* pipe_ = nullptr;
};

#ifndef _WIN32
// Runs body in a forked child and returns its exit status (or -1 when it did not exit).
inline int RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Exit codes of the children below.
inline constexpr int kSaveFailed = 0;
inline constexpr int kSaveSucceeded = 1;
inline constexpr int kCannotArrange = 77;

// Calls save in a child that may read `dir` but not create files in it: the folder is made
// read-only and, when we are root (whom permissions do not stop), the child first becomes
// the unprivileged user "nobody". kCannotArrange when no such child could be made.
inline int SaveInReadOnlyFolder(const std::string& dir, const std::function<bool()>& save,
                                const std::filesystem::path& readable) {
  ::chmod(dir.c_str(), 0555);
  const int result = RunInChild([&] {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        return kCannotArrange;
    }
    // The child must reach the folder, and its writes there must really fail.
    if (::access(readable.c_str(), R_OK) != 0) return kCannotArrange;
    const std::string probe = dir + "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) return kCannotArrange;
    return save() ? kSaveSucceeded : kSaveFailed;
  });
  ::chmod(dir.c_str(), 0755);
  return result;
}

// Calls save in a child whose file-size limit is 0 bytes, so creating the temporary file
// works and every write into it fails, as on a full disk. The limit stops root as well.
inline int SaveWithWritesFailing(const std::function<bool()>& save) {
  return RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannotArrange;
    limit.rlim_cur = 0;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannotArrange;
    return save() ? kSaveSucceeded : kSaveFailed;
  });
}

#endif

}  // namespace records_test
