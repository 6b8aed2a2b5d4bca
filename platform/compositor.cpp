// SPDX-License-Identifier: GPL-3.0-or-later
// The compositor: a form repaints only what changed since its last frame, in stacking
// order, and reports the rectangles it repainted so that only those are presented.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/keys.h"

namespace platform {

void TForm::CollectChanges(std::vector<Rect>& dirty) {
  for (TControl* c : controls_) {
    const Rect now = c->Visible() ? c->Extent() : Rect{};
    // Each of these is asked every time: asking is what resets them.
    const bool look = c->TakeLookChange();
    const Rect inner = c->TakeInnerChange();
    if (c->changed_ || look || now != c->painted_) {
      dirty.push_back(c->painted_);
      dirty.push_back(now);
    } else {
      dirty.push_back(Intersect(inner, now));
    }
    c->changed_ = false;
    c->painted_ = now;
  }
}

namespace {

long long Area(Rect r) {
  return r.Empty() ? 0 : (long long)r.w * r.h;
}

// Clips the rectangles to bounds and merges them until no two overlap, and no two lie so
// close that one rectangle around both costs no more than the pair. A frame has a
// handful; past a few dozen, one rectangle around all is cheaper to work out than more.
std::vector<Rect> MergeAreas(const std::vector<Rect>& in, Rect bounds) {
  std::vector<Rect> out;
  for (Rect r : in) {
    r = Intersect(r, bounds);
    if (!r.Empty()) out.push_back(r);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < out.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < out.size() && !merged; ++j) {
        const Rect u = Union(out[i], out[j]);
        if (!Intersect(out[i], out[j]).Empty() || Area(u) <= Area(out[i]) + Area(out[j])) {
          out[i] = u;
          out.erase(out.begin() + std::ptrdiff_t(j));
          merged = true;
        }
      }
  }
  constexpr std::size_t kMaxAreas = 32;
  if (out.size() > kMaxAreas) {
    Rect all;
    for (const Rect& r : out) all = Union(all, r);
    out = {all};
  }
  return out;
}

}  // namespace

void TForm::PaintArea(Surface& surface, Rect area) {
  // Painting starts at the topmost control that covers the whole area with an opaque
  // picture (the board, mostly): nothing beneath it would show.
  std::size_t first = 0;
  for (std::size_t i = controls_.size(); i-- > 0;) {
    const TControl* c = controls_[i];
    if (c->Visible() && !c->IsEdit() && c->Covers(area)) {
      first = i + 1;
      break;
    }
  }
  if (first == 0) surface.FillRect(area, Color, area);
  for (const bool edits : {false, true})
    for (std::size_t i = edits ? 0 : (first == 0 ? 0 : first - 1); i < controls_.size(); ++i) {
      TControl* c = controls_[i];
      if (c->Visible() && c->IsEdit() == edits && !Intersect(c->Extent(), area).Empty())
        c->Paint(surface, area);
    }
}

void TForm::SetStage(Rect stage, platform::Scale scale) {
  scale.n = std::max(platform::Scale::kUnit, scale.n);
  if (stage_ == stage && scale_ == scale) return;
  stage_ = stage;
  scale_ = scale;
  full_ = true;
}

Rect TForm::Stage() const {
  return stage_ ? *stage_ : Rect{0, 0, ClientWidth, ClientHeight};
}

Rect TForm::DeviceStage() const {
  const Rect s = Stage();
  return {s.x, s.y, scale_.Size(s.w), scale_.Size(s.h)};
}

bool TForm::Compose() {
  const Rect stage = Stage();
  const Rect device = DeviceStage();
  if (frame_.Width() != device.w || frame_.Height() != device.h) {
    frame_ = Bitmap(device.w, device.h);
    full_ = true;
  }
  if (Color != composed_color_) {
    composed_color_ = Color;
    full_ = true;
  }
  std::vector<Rect> dirty = std::move(uncovered_);
  uncovered_.clear();
  CollectChanges(dirty);  // always: it also resets what the controls track
  if (full_) dirty = {stage};
  full_ = false;
  const std::vector<Rect> areas = MergeAreas(dirty, stage);
  Surface surface{frame_, stage, scale_};
  updated_.clear();
  for (const Rect& area : areas) {
    PaintArea(surface, area);
    updated_.push_back(surface.ToFrame(area));
  }
  // The frame itself is still good: only the window needs all of it again.
  if (std::exchange(resend_, false) && !stage.Empty())
    updated_ = {{0, 0, frame_.Width(), frame_.Height()}};
  return !updated_.empty();
}

}  // namespace platform
