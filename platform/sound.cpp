// SPDX-License-Identifier: GPL-3.0-or-later
// Sound from memory: the current device, the play call and the recording device. The SDL
// device is the desktop's (sound_device.cpp); the browser has its own (sound_device_web.cpp).
#include "platform/sound.h"

#include <utility>

namespace platform {

namespace {

SoundDevice* g_device = nullptr;

}  // namespace

SoundDevice::~SoundDevice() {
  if (g_device == this) g_device = nullptr;
}

SoundDevice* CurrentSoundDevice() {
  return g_device;
}

SoundDevice* SetSoundDevice(SoundDevice* device) {
  return std::exchange(g_device, device);
}

bool PlaySoundMemory(std::span<const std::uint8_t> wav, std::uint32_t flags) {
  SoundDevice* device = g_device;
  if (device == nullptr) return false;
  if (wav.empty()) {
    device->Stop();
    return true;
  }
  if ((flags & SND_NOSTOP) != 0 && device->Playing()) return false;
  return device->Play(wav, flags);
}

bool RecordingSoundDevice::Play(std::span<const std::uint8_t> wav, std::uint32_t flags) {
  events.push_back({.stop = false, .data = wav.data(), .size = wav.size(), .flags = flags});
  if (!starts_succeed) return false;
  // A synchronous start has ended by the time it returns.
  playing = (flags & SND_ASYNC) != 0;
  return true;
}

void RecordingSoundDevice::Stop() {
  events.push_back({.stop = true});
  playing = false;
}

}  // namespace platform
