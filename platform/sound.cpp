// Sound from memory: the current device, the play call, and the SDL and recording devices.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/application.h"

namespace platform {

namespace {

SoundDevice* g_device = nullptr;

// The one output format; every clip is converted to it once.
constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = 4;
// About 23 ms at 44100 Hz: short enough that a click sounds with the click.
constexpr Uint16 kBufferFrames = 1024;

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

// What the audio thread plays: a converted clip, how far it has got, and whether it
// starts again at its end. Read and written only under the SDL device lock.
struct SdlSoundDevice::Mixer {
  const std::vector<std::uint8_t>* clip = nullptr;  // null: silence
  std::size_t pos = 0;
  bool loop = false;

  static void Fill(void* self, Uint8* stream, int len) {
    auto& m = *static_cast<Mixer*>(self);
    std::size_t out = 0;
    const std::size_t want = static_cast<std::size_t>(len);
    while (m.clip != nullptr && out < want) {
      const std::size_t n = std::min(want - out, m.clip->size() - m.pos);
      std::memcpy(stream + out, m.clip->data() + m.pos, n);
      out += n;
      m.pos += n;
      if (m.pos == m.clip->size()) {
        m.pos = 0;
        if (!m.loop) m.clip = nullptr;
      }
    }
    std::memset(stream + out, 0, want - out);  // signed 16-bit silence is zero
  }
};

SdlSoundDevice::SdlSoundDevice()
    : close_timer_(std::make_unique<TTimer>()), mixer_(std::make_unique<Mixer>()) {
  close_timer_->OnTimer = [this] { Close(); };
}

SdlSoundDevice::~SdlSoundDevice() {
  Close();
}

void SdlSoundDevice::Close() {
  close_timer_->SetEnabled(false);
  if (device_ == 0) return;
  // The whole subsystem goes: some drivers keep a thread of their own that polls while it
  // is up (ALSA's looks for new devices ten times a second).
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  *mixer_ = Mixer{};
}

void SdlSoundDevice::CloseAfter(std::uint32_t ms) {
  close_timer_->SetEnabled(false);
  close_timer_->SetInterval(ms);
  close_timer_->SetEnabled(true);
}

bool SdlSoundDevice::Open() {
  if (device_ != 0) return true;
  if (open_failed_) return false;  // no second try: it would only fail again, slowly
  open_failed_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = kFormat;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &Mixer::Fill;
  want.userdata = mixer_.get();
  // No changes allowed: SDL adapts to the hardware, so clips are converted to one format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = id;
  open_failed_ = false;
  ++opens_;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const std::vector<std::uint8_t>* SdlSoundDevice::Converted(std::span<const std::uint8_t> wav) {
  const auto key = std::make_pair(wav.data(), wav.size());
  if (auto it = cache_.find(key); it != cache_.end()) return &it->second;

  if (wav.size() > std::size_t(SDL_MAX_SINT32)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (rw == nullptr) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length) == nullptr) return nullptr;

  std::vector<std::uint8_t> pcm;
  SDL_AudioCVT cvt{};
  const int built =
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kChannels, kRate);
  bool ok = built >= 0;
  if (built == 0) {
    pcm.assign(samples, samples + length);
  } else if (built > 0) {
    pcm.resize(std::size_t(length) * std::size_t(cvt.len_mult));
    std::memcpy(pcm.data(), samples, length);
    cvt.buf = pcm.data();
    cvt.len = static_cast<int>(length);
    ok = SDL_ConvertAudio(&cvt) == 0;
    if (ok) pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  SDL_FreeWAV(samples);
  if (!ok) return nullptr;
  pcm.resize(pcm.size() - pcm.size() % kFrameBytes);  // whole frames only
  return &cache_.emplace(key, std::move(pcm)).first->second;
}

bool SdlSoundDevice::Play(std::span<const std::uint8_t> wav, std::uint32_t flags) {
  const bool async = (flags & SND_ASYNC) != 0;
  const bool loop = (flags & SND_LOOP) != 0;
  // A looping clip played synchronously would never return.
  if (loop && !async) return false;
  if (wav.empty()) {
    Stop();
    return true;
  }
  // Converted first: a clip that cannot play must not open an output.
  const std::vector<std::uint8_t>* clip = Converted(wav);
  if (clip == nullptr || !Open()) return false;

  SDL_LockAudioDevice(device_);
  mixer_->clip = clip->empty() ? nullptr : clip;  // an empty clip must not spin the loop
  mixer_->pos = 0;
  mixer_->loop = loop;
  SDL_UnlockAudioDevice(device_);

  const std::uint32_t length_ms = static_cast<std::uint32_t>(
      std::min<std::size_t>(clip->size() * 1000 / (kRate * kFrameBytes), std::size_t(1) << 30));
  if (!async) {
    // Bounded, so a stalled output cannot hang the game: the clip's length and a margin.
    const Uint64 deadline = SDL_GetTicks64() + length_ms + 500;
    while (Playing() && SDL_GetTicks64() < deadline) SDL_Delay(2);
    CloseAfter(kCloseAfterMs);
  } else if (loop) {
    close_timer_->SetEnabled(false);  // open while it loops; its Stop starts the count
  } else {
    CloseAfter(length_ms + kCloseAfterMs);
  }
  return true;
}

void SdlSoundDevice::Stop() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_->clip = nullptr;
  mixer_->pos = 0;
  SDL_UnlockAudioDevice(device_);
  CloseAfter(kCloseAfterMs);
}

bool SdlSoundDevice::Playing() {
  if (device_ == 0) return false;
  SDL_LockAudioDevice(device_);
  const bool playing = mixer_->clip != nullptr;
  SDL_UnlockAudioDevice(device_);
  return playing;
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
