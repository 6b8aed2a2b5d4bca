// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a scale other than 1, drawn by art/ on a thread of the game's own: asked
// for by scale and language, ready later. Where there are no threads (the browser), they are
// drawn a few at a time on the game's thread, each time it asks whether they are ready. Kept in a
// cache file a scale and language (see media/picture_cache.h), so that the next start at that scale
// reads them instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/picture_cache.h"

namespace media {

class PictureDrawer {
 public:
  // cache_folder: where the cache files go (CacheFolder()); empty keeps none. translate gives
  // the words of the pictures, on the drawing thread (the game: the open catalog's).
  PictureDrawer(std::string cache_folder, std::function<std::string(const char*)> translate);
  // Stops once the picture being drawn is done; what is half drawn is dropped.
  ~PictureDrawer();
  PictureDrawer(const PictureDrawer&) = delete;
  PictureDrawer& operator=(const PictureDrawer&) = delete;

  // Asks for the pictures names at twentieths in language; returns at once. It replaces any
  // request not yet begun, and a set being drawn for another scale or language is given up
  // after its current picture. The set last made ready for another request is freed.
  void Request(int twentieths, const std::string& language, std::vector<std::string> names,
               const std::string& view = "");
  // The pictures of the last request once they are ready, once; else nothing. Safe from any
  // thread. Without threads it first draws for a short while (kStep) on the caller's.
  std::shared_ptr<DrawnPictures> TakeReady();
  // Waits until the last request is ready or limit has passed; whether it is.
  bool WaitReady(std::chrono::milliseconds limit);
  // How many sets were drawn (not read from the cache), and how many read from it.
  int Drawn() const;
  int Read() const;

 private:
  struct Job {
    int twentieths;
    std::string language;
    std::vector<std::string> names;
    std::string view;
    friend bool operator==(const Job&, const Job&) = default;
  };
  void Run();
  // The pictures of job drawn; nothing when a newer request or the end came first.
  std::optional<DrawnPictures> Draw(const Job& job);
  bool Superseded(const Job& job);
  // Without threads: takes up the waiting request, else goes on with the current one, drawing
  // until budget has passed; makes the set ready once all of it is drawn.
  void DrawInSteps(std::chrono::milliseconds budget);

  const std::string folder_;
  const std::function<std::string(const char*)> translate_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, ready_changed_;
  std::optional<Job> waiting_, current_;
  std::shared_ptr<DrawnPictures> ready_;
  bool stop_ = false;
  int drawn_ = 0, read_ = 0;
  std::thread thread_;  // started by the first request
  // Without threads: the set of the current request, drawn up to next_ of its names.
  std::optional<DrawnPictures> partial_;
  std::size_t next_ = 0;
  bool from_cache_ = false;
  PictureVersion version_{};
};

}  // namespace media
