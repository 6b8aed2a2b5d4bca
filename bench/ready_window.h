// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' starting point: the main window at its ready screen on the headless
// backend (1024 x 768), its start-up sequence run on the virtual clock.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/application.h"
#include "platform/headless.h"
#include "screen/main_window.h"

// A private folder for the records the benchmarks' games keep, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/calvorin-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    path_ = std::string(pattern) + "/";
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Dir() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& BenchDir() {
  static const BenchFolder folder;
  return folder.Dir();
}

inline void StartReadyWindow() {
  program = {};
  platform::Application.Initialize(std::make_unique<platform::HeadlessBackend>());
  platform::Application.CreateForm(Form1);
  // Every run starts without a kept game, whatever the one before it left.
  program.ScoresDir = BenchDir();
  std::filesystem::remove(BenchDir() + records::kSavedGameFile);
  Form1->Show();
  platform::Application.Wait(4600);
}
