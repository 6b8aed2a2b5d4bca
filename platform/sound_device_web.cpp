// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device in the browser, on the page's Web Audio. Each clip is decoded once by the
// browser and kept by its address; one plays at a time, the newest start wins. Browsers let a
// page sound only after the player's first key or click: the page's audio context is resumed
// then (web/index.html), and a clip started before it sounds from that moment. The output is
// the page's, always there: nothing is opened, closed or tried again, and no thread is needed.
#include <cstdint>

#include "platform/application.h"
#include "platform/sound.h"

// The page's side (page_web.js).
extern "C" {
void calvorin_sound_start();
void calvorin_sound_play(const std::uint8_t* wav, int size, int loop);
void calvorin_sound_play_to_end(const std::uint8_t* wav, int size, double ms);
void calvorin_sound_stop();
int calvorin_sound_playing();
}

namespace platform {

namespace {

// Longer than a clip of these bytes can last: read as 16-bit mono at 8 kHz (ours are 16-bit
// stereo at 22 or 44 kHz), and a margin.
double LongestMs(std::size_t bytes) {
  return double(bytes) / 16.0 + 500.0;
}

}  // namespace

struct SdlSoundDevice::Mixer {};
struct SdlSoundDevice::Output {};

SdlSoundDevice::SdlSoundDevice() : close_timer_(std::make_unique<TTimer>()) {
  calvorin_sound_start();
}

SdlSoundDevice::~SdlSoundDevice() {
  calvorin_sound_stop();
}

bool SdlSoundDevice::Play(std::span<const std::uint8_t> wav, std::uint32_t flags) {
  const bool async = (flags & SND_ASYNC) != 0;
  const bool loop = (flags & SND_LOOP) != 0;
  if (loop && !async) return false;  // it would never return
  if (wav.empty()) {
    Stop();
    return true;
  }
  if (!async) {
    calvorin_sound_play_to_end(wav.data(), int(wav.size()), LongestMs(wav.size()));
    return true;
  }
  calvorin_sound_play(wav.data(), int(wav.size()), loop ? 1 : 0);
  return true;
}

void SdlSoundDevice::Stop() {
  calvorin_sound_stop();
}

bool SdlSoundDevice::Playing() {
  return calvorin_sound_playing() != 0;
}

void SdlSoundDevice::DevicesChanged() {}

void SdlSoundDevice::Close() {
  calvorin_sound_stop();
}

bool SdlSoundDevice::IsOpen() const {
  return true;
}

std::size_t SdlSoundDevice::Opens() const {
  return 1;
}

std::size_t SdlSoundDevice::Tries() const {
  return 1;
}

bool SdlSoundDevice::WaitForOutput(std::uint32_t) const {
  return true;
}

void SdlSoundDevice::CloseAfter(std::uint32_t) {}

const std::vector<std::uint8_t>* SdlSoundDevice::Converted(std::span<const std::uint8_t>) {
  return nullptr;
}

}  // namespace platform
