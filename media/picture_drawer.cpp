// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing thread of the pictures at a scale.
#include "media/picture_drawer.h"

#include <cstdio>
#include <utility>

#include "art/catalog.h"
#include "art/raster.h"
#include "platform/system.h"

namespace media {

namespace {

// Without threads, what one ask draws at most (a picture begun is finished): the game's timer
// asks every 100 ms, so the page keeps answering while a set is drawn.
constexpr std::chrono::milliseconds kStep{25};

}  // namespace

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
    if (platform::sys::kThreads && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

std::shared_ptr<DrawnPictures> PictureDrawer::TakeReady() {
  if (!platform::sys::kThreads) DrawInSteps(kStep);
  const std::lock_guard lock(mutex_);
  return std::exchange(ready_, nullptr);
}

bool PictureDrawer::WaitReady(std::chrono::milliseconds limit) {
  if (!platform::sys::kThreads) {
    const auto until = std::chrono::steady_clock::now() + limit;
    do DrawInSteps(kStep);
    while ((waiting_ || current_) && std::chrono::steady_clock::now() < until);
    return ready_ != nullptr && !waiting_ && !current_;
  }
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

void PictureDrawer::DrawInSteps(std::chrono::milliseconds budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  if (waiting_) {
    current_ = std::move(waiting_);
    waiting_.reset();
    const Job& job = *current_;
    version_ = VersionOf(job.names, job.language);
    partial_ =
        LoadCachedPictures(folder_, version_, job.twentieths, job.language, job.names, job.view);
    from_cache_ = partial_.has_value();
    next_ = from_cache_ ? job.names.size() : 0;
    if (!from_cache_) partial_ = DrawnPictures{job.twentieths, job.language, job.view, {}};
  }
  if (!current_) return;
  const Job& job = *current_;
  if (next_ < job.names.size()) {
    // The drawing's words and records of its own, given back to the game between steps.
    const art::DrawingThread drawing;
    const art::ScaledDrawing scale(job.twentieths);
    art::UseTranslation(translate_);
    do {
      const std::string& name = job.names[next_++];
      platform::Bitmap picture = art::DrawPicture(name);
      if (!picture.Empty()) partial_->pictures.emplace(name, std::move(picture));
    } while (next_ < job.names.size() && std::chrono::steady_clock::now() < until);
    if (next_ < job.names.size()) return;
  }
  if (!from_cache_ && !folder_.empty()) SaveCachedPictures(folder_, *partial_, version_);
  ready_ = std::make_shared<DrawnPictures>(std::move(*partial_));
  ++(from_cache_ ? read_ : drawn_);
  partial_.reset();
  current_.reset();
  ready_changed_.notify_all();
}

}  // namespace media
