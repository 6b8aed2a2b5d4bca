// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's sound device on SDL2 audio, with a thread of its own that opens and closes
// the output.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/i18n.h"
#include "platform/sound.h"

namespace platform {

namespace {

// The one output format; every clip is converted to it once.
constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = 4;
// About 23 ms at 44100 Hz: short enough that a click sounds with the click.
constexpr Uint16 kBufferFrames = 1024;
// How long a synchronous play waits for the output to open: far more than any driver takes.
constexpr std::uint32_t kSlowestOpenMs = 5000;

}  // namespace

// What SDL's audio thread plays: a converted clip, how far it has got, and whether it
// starts again at its end. It has a lock of its own, held by the audio thread only to copy
// one period, so that the event loop's thread never waits for SDL to change a clip.
struct SdlSoundDevice::Mixer {
  std::mutex lock;
  const std::vector<std::uint8_t>* clip = nullptr;  // null: silence
  std::size_t pos = 0;
  bool loop = false;
  // While an output closes its last periods are silent: a clip handed over meanwhile is for
  // the next output, which must start it from the beginning.
  bool closing = false;

  void Start(const std::vector<std::uint8_t>* new_clip, bool new_loop) {
    std::lock_guard hold(lock);
    clip = new_clip;
    pos = 0;
    loop = new_loop;
  }
  bool Sounding() {
    std::lock_guard hold(lock);
    return clip != nullptr;
  }

  static void Fill(void* self, Uint8* stream, int len) {
    auto& m = *static_cast<Mixer*>(self);
    std::lock_guard hold(m.lock);
    std::size_t out = 0;
    const std::size_t want = static_cast<std::size_t>(len);
    while (m.clip != nullptr && !m.closing && out < want) {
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

// The thread that opens and closes the output, and what it has been asked. The event loop's
// thread sets want_open and returns; this one makes the output so, in its own time, and
// reports back. Between requests it sleeps on a condition, so an idle game has no thread of
// ours awake. It alone calls SDL's audio functions. It starts and stops the audio driver
// itself (SDL_AudioInit, SDL_AudioQuit), which can take long, and leaves SDL's subsystem
// counts alone: those are not safe across threads, and only the main thread changes them.
struct SdlSoundDevice::Output {
  explicit Output(Mixer& m) : mixer(m), thread([this] { Run(); }) {}
  ~Output() {
    if (thread.joinable()) Finish(std::nullopt);
  }

  // Asks the thread to close the output and end, and waits at most wait_ms for it. Whether
  // it ended; if not, it is detached, and this and the mixer must outlive the process.
  bool Finish(std::optional<std::uint32_t> wait_ms) {
    std::unique_lock hold(lock);
    quit = true;
    wake.notify_one();
    const auto done = [this] { return ended; };
    if (!wait_ms)
      settled.wait(hold, done);
    else if (!settled.wait_for(hold, std::chrono::milliseconds(*wait_ms), done)) {
      hold.unlock();
      thread.detach();
      return false;
    }
    hold.unlock();
    thread.join();
    return true;
  }

  // Whether the output is as asked and nothing is under way.
  bool Settled() const { return !busy && want_open == is_open; }

  // Opens the output and starts it pulling from the mixer; 0 when it cannot.
  SDL_AudioDeviceID OpenOutput() {
    if (SDL_AudioInit(nullptr) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = kFormat;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &Mixer::Fill;
    want.userdata = &mixer;
    // No changes allowed: SDL adapts to the hardware, so clips are converted to one format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
      SDL_AudioQuit();
      return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    return id;
  }

  void CloseOutput(SDL_AudioDeviceID id) {
    {
      std::lock_guard silence(mixer.lock);
      mixer.closing = true;
    }
    SDL_CloseAudioDevice(id);
    // The whole driver goes: some keep a thread of their own that polls while they are up
    // (ALSA's looks for new devices ten times a second).
    SDL_AudioQuit();
    std::lock_guard silence(mixer.lock);
    mixer.closing = false;
  }

  void Run() {
    QuietSoundLibraryErrors();
    SDL_AudioDeviceID id = 0;
    std::unique_lock hold(lock);
    for (;;) {
      wake.wait(hold, [this] { return quit || want_open != is_open; });
      if (quit) break;
      const bool open = want_open;
      busy = true;
      if (open) ++tries;
      hold.unlock();
      std::string why;
      if (open) {
        id = OpenOutput();
        if (id == 0) why = SDL_GetError();
      } else {
        CloseOutput(std::exchange(id, 0));
      }
      hold.lock();
      busy = false;
      if (open && id == 0) {
        failed = true;
        retry_wait = next_wait;
        next_wait = std::min(next_wait * 2, kLongestRetryMs);
        want_open = false;
        // Dropped, not kept: a clip that sounds long after its move is only noise.
        mixer.Start(nullptr, false);
        if (!said) {
          said = true;
          // Our line in the player's language; the sound system's own reason, in its own
          // words (English), on a line of its own after it.
          std::string lines = "calvorin: ";
          // TRANSLATORS: a line on the terminal; the sound system's own reason follows on
          // the next line.
          lines += _("no sound; the game plays on silently and tries again from time to time");
          lines += "\n";
          if (!why.empty()) lines += "calvorin: SDL: " + why + "\n";
          std::fputs(lines.c_str(), stderr);
        }
      } else {
        is_open = open;
        if (open) {
          ++opens;
          next_wait = kFirstRetryMs;
          said = false;  // a later loss is said again
        }
      }
      settled.notify_all();
    }
    hold.unlock();
    if (id != 0) CloseOutput(id);
    // SDL keeps per-thread data (its error text) that only its own threads free at their end.
    SDL_TLSCleanup();
    hold.lock();
    ended = true;
    settled.notify_all();
  }

  Mixer& mixer;
  mutable std::mutex lock;                  // guards what follows, up to the thread
  std::condition_variable wake;             // for the thread: want_open or quit changed
  mutable std::condition_variable settled;  // for WaitForOutput: a request was carried out
  bool want_open = false;
  bool is_open = false;
  bool busy = false;
  // The last opening failed: plays are refused until retry_wait after tried_at.
  bool failed = false;
  std::uint64_t tried_at = 0;  // the program's clock when the last opening was asked for
  std::uint32_t retry_wait = kFirstRetryMs;
  std::uint32_t next_wait = kFirstRetryMs;  // after the next failure
  bool said = false;                        // the failures' line, once until sound works
  std::size_t opens = 0;
  std::size_t tries = 0;
  bool quit = false;
  bool ended = false;  // Run has returned, or is about to
  std::thread thread;  // last: it starts once the rest exists
};

SdlSoundDevice::SdlSoundDevice()
    : close_timer_(std::make_unique<TTimer>()), mixer_(std::make_unique<Mixer>()) {
  close_timer_->OnTimer = [this] { Close(); };
  // SDL picks its sample converters, unguarded, the first time it needs them, and both this
  // thread (converting clips) and the output thread (opening) do: have them picked here,
  // before that thread exists.
  SDL_AudioCVT cvt{};
  SDL_BuildAudioCVT(&cvt, AUDIO_U8, 1, 22050, kFormat, kChannels, kRate);
  output_ = std::make_unique<Output>(*mixer_);
}

SdlSoundDevice::~SdlSoundDevice() {
  close_timer_->SetEnabled(false);
  if (!output_->Finish(kFinishWaitMs)) {
    // Still inside the driver: the thread keeps what it uses until the process ends.
    [[maybe_unused]] Output* output = output_.release();
    [[maybe_unused]] Mixer* mixer = mixer_.release();
  }
}

void SdlSoundDevice::Close() {
  close_timer_->SetEnabled(false);
  {
    std::lock_guard hold(output_->lock);
    output_->want_open = false;
    mixer_->Start(nullptr, false);
  }
  output_->wake.notify_one();
}

bool SdlSoundDevice::IsOpen() const {
  std::lock_guard hold(output_->lock);
  return output_->is_open;
}

std::size_t SdlSoundDevice::Opens() const {
  std::lock_guard hold(output_->lock);
  return output_->opens;
}

std::size_t SdlSoundDevice::Tries() const {
  std::lock_guard hold(output_->lock);
  return output_->tries;
}

void SdlSoundDevice::DevicesChanged() {
  std::lock_guard hold(output_->lock);
  output_->failed = false;  // the next play tries at once
}

bool SdlSoundDevice::WaitForOutput(std::uint32_t timeout_ms) const {
  std::unique_lock hold(output_->lock);
  return output_->settled.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                   [this] { return output_->Settled(); });
}

void SdlSoundDevice::CloseAfter(std::uint32_t ms) {
  close_timer_->SetEnabled(false);
  close_timer_->SetInterval(ms);
  close_timer_->SetEnabled(true);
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
  if (clip == nullptr) return false;

  const std::uint64_t now = Application.Now();
  bool ask = false;
  {
    std::lock_guard hold(output_->lock);
    if (output_->failed) {
      // A sound server that is restarting takes a while; asking it at every click would
      // only fail again, slowly.
      if (now < output_->tried_at + output_->retry_wait) return false;
      output_->failed = false;
    }
    if (!output_->want_open) {
      output_->want_open = ask = true;
      output_->tried_at = now;
    }
    mixer_->Start(clip->empty() ? nullptr : clip, loop);  // an empty clip must not spin Fill
  }
  if (ask) output_->wake.notify_one();

  const std::uint32_t length_ms = static_cast<std::uint32_t>(
      std::min<std::size_t>(clip->size() * 1000 / (kRate * kFrameBytes), std::size_t(1) << 30));
  if (!async) {
    // The caller asked to wait for the clip's end, so it waits for the opening as well; an
    // output that did not open in that time leaves the clip unplayed.
    if (!WaitForOutput(kSlowestOpenMs) || !IsOpen()) {
      Stop();
      return false;
    }
    // Bounded, so a stalled output cannot hang the game: the clip's length and a margin.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(length_ms + 500);
    while (Playing() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    CloseAfter(kCloseAfterMs);
  } else if (loop) {
    close_timer_->SetEnabled(false);  // open while it loops; its Stop starts the count
  } else {
    CloseAfter(length_ms + kCloseAfterMs);
  }
  return true;
}

void SdlSoundDevice::Stop() {
  bool open = false;
  {
    std::lock_guard hold(output_->lock);
    open = output_->want_open;
    mixer_->Start(nullptr, false);
  }
  if (open) CloseAfter(kCloseAfterMs);
}

bool SdlSoundDevice::Playing() {
  return mixer_->Sounding();
}

}  // namespace platform
