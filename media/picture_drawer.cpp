// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing thread of the pictures at a scale.
#include "media/picture_drawer.h"

#include <cstdio>
#include <utility>

#include "art/catalog.h"
#include "art/raster.h"
#include "platform/system.h"

namespace media {

PictureDrawer::PictureDrawer(std::string cache_folder,
                             std::function<std::string(const char*)> translate)
    : folder_(std::move(cache_folder)), translate_(std::move(translate)) {}

PictureDrawer::~PictureDrawer() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void PictureDrawer::Request(int twentieths, const std::string& language,
                            std::vector<std::string> names, const std::string& view) {
  {
    const std::lock_guard lock(mutex_);
    Job job{twentieths, language, std::move(names), view};
    // Asked again for what is being drawn or already ready: nothing new to do.
    if ((current_ && *current_ == job && !waiting_) ||
        (!current_ && !waiting_ && ready_ && ready_->twentieths == twentieths &&
         ready_->language == language && ready_->view == view))
      return;
    // The pictures of another scale are no longer shown: let them go.
    ready_.reset();
    waiting_ = std::move(job);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

std::shared_ptr<DrawnPictures> PictureDrawer::TakeReady() {
  const std::lock_guard lock(mutex_);
  return std::exchange(ready_, nullptr);
}

bool PictureDrawer::WaitReady(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return ready_changed_.wait_for(lock, limit,
                                 [this] { return ready_ != nullptr && !waiting_ && !current_; });
}

int PictureDrawer::Drawn() const {
  const std::lock_guard lock(mutex_);
  return drawn_;
}

int PictureDrawer::Read() const {
  const std::lock_guard lock(mutex_);
  return read_;
}

bool PictureDrawer::Superseded(const Job&) {
  const std::lock_guard lock(mutex_);
  return stop_ || waiting_.has_value();
}

std::optional<DrawnPictures> PictureDrawer::Draw(const Job& job) {
  const art::ScaledDrawing scale(job.twentieths);
  art::UseTranslation(translate_);
  DrawnPictures drawn{job.twentieths, job.language, job.view, {}};
  for (const std::string& name : job.names) {
    if (Superseded(job)) return std::nullopt;
    platform::Bitmap picture = art::DrawPicture(name);
    if (!picture.Empty()) drawn.pictures.emplace(name, std::move(picture));
  }
  return drawn;
}

void PictureDrawer::Run() {
  const art::DrawingThread drawing;  // this thread's words and records, gone before it ends
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep until there is work: no wakeups while the game idles.
    wake_.wait(lock, [this] { return waiting_ || stop_; });
    if (stop_) return;
    current_ = std::move(waiting_);
    waiting_.reset();
    const Job job = *current_;
    lock.unlock();
    const PictureVersion version = VersionOf(job.names, job.language);
    std::optional<DrawnPictures> drawn =
        LoadCachedPictures(folder_, version, job.twentieths, job.language, job.names, job.view);
    const bool from_cache = drawn.has_value();
    if (!drawn) drawn = Draw(job);
    if (drawn && !from_cache && !Superseded(job) && !folder_.empty())
      SaveCachedPictures(folder_, *drawn, version);
    // The canvases, bands and streams of the drawing are freed: give their memory back.
    platform::sys::ReleaseFreedMemory();
    lock.lock();
    current_.reset();
    if (drawn && !waiting_ && !stop_) {
      ready_ = std::make_shared<DrawnPictures>(std::move(*drawn));
      ++(from_cache ? read_ : drawn_);
    }
    ready_changed_.notify_all();
  }
}

}  // namespace media
