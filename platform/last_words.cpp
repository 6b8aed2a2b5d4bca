// SPDX-License-Identifier: GPL-3.0-or-later
// The last words, the same on every system: run on a thread of their own and waited for a
// bounded time, so that a disk that hangs cannot keep a process that must end.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/session.h"
#include "platform/system.h"

namespace platform {

namespace {
std::atomic<void (*)()> g_last_words{nullptr};
}  // namespace

void SetLastWords(void (*last_words)()) {
  g_last_words.store(last_words);
}

void SayLastWords() {
  void (*last_words)() = g_last_words.load();
  if (!last_words) return;
  if (!sys::kThreads) {
    last_words();  // the browser's page: one thread, and nothing there blocks
    return;
  }
  // Shared with the thread, which may outlive this wait: the process ends soon after.
  struct Said {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  };
  const auto said = std::make_shared<Said>();
  try {
    std::thread([said, last_words] {
      last_words();
      const std::lock_guard hold(said->mutex);
      said->finished = true;
      said->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    last_words();  // no thread to be had: said here, unbounded
    return;
  }
  std::unique_lock hold(said->mutex);
  said->done.wait_for(hold, std::chrono::milliseconds(kLastWordsMs),
                      [&] { return said->finished; });
}

void SayLastWordsToTheEnd() {
  if (void (*last_words)() = g_last_words.load()) last_words();
}

}  // namespace platform
