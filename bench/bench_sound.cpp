// SPDX-License-Identifier: GPL-3.0-or-later
// How soon a sound starts, on an output that is open and on one that closed in a silence
// and must open again, and how long the caller waits in the device's calls. Each play is of
// a silent clip shorter than one audio period, so it has stopped "playing" exactly when the
// audio thread has asked for its first samples. All are figures of the real clock.
// SDL_AUDIODRIVER picks the driver (dummy when unset, so a run makes no noise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/sound.h"

namespace {

// 5 ms of silence, 44100 Hz stereo 16-bit: a WAV image.
std::vector<std::uint8_t> SilentClip() {
  const std::uint32_t data = 44100 * 5 / 1000 * 4;
  std::vector<std::uint8_t> w;
  auto put = [&w](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(std::uint8_t(t[i]));
  };
  tag("RIFF");
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(44100, 4);
  put(44100 * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  w.resize(w.size() + data, 0);
  return w;
}

// Plays the clip and waits until the audio thread has taken it.
bool PlayToFirstPeriod(platform::SdlSoundDevice& dev, const std::vector<std::uint8_t>& clip) {
  if (!dev.Play(clip, platform::SND_ASYNC)) return false;
  while (dev.Playing()) std::this_thread::yield();
  return true;
}

void BM_SoundStartsOnAnOpenOutput(benchmark::State& st) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto clip = SilentClip();
  platform::SdlSoundDevice dev;
  if (!PlayToFirstPeriod(dev, clip)) st.SkipWithError("no sound output");
  // A click comes at any moment of the audio period, not just after one ended.
  std::minstd_rand random(1);
  std::uniform_int_distribution<int> phase_us(0, 23000);
  for (auto _ : st) {
    st.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(phase_us(random)));
    st.ResumeTiming();
    if (!PlayToFirstPeriod(dev, clip)) st.SkipWithError("no sound output");
  }
}
// A fixed count: the untimed parts (the pauses, the closing) outlast the timed ones.
BENCHMARK(BM_SoundStartsOnAnOpenOutput)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);

void BM_SoundStartsOnAClosedOutput(benchmark::State& st) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto clip = SilentClip();
  platform::SdlSoundDevice dev;
  for (auto _ : st) {
    st.PauseTiming();
    dev.Close();
    if (!dev.WaitForOutput(10000)) st.SkipWithError("the output thread is stuck");
    st.ResumeTiming();
    if (!PlayToFirstPeriod(dev, clip)) st.SkipWithError("no sound output");
  }
}
BENCHMARK(BM_SoundStartsOnAClosedOutput)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);

// The longest the calling thread (the game's UI thread) spends inside one call of the
// device, over many rounds of: a play that opens the output, Playing, a play on the open
// output, Stop, the closing, a play while it closes, and the closing again. Each clip is
// converted at its first play only, so that first play is left out.
void BM_SoundLongestCallerWait(benchmark::State& st) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto clip = SilentClip();
  platform::SdlSoundDevice dev;
  if (!dev.Play(clip, platform::SND_ASYNC)) st.SkipWithError("no sound output");
  dev.Close();
  using Clock = std::chrono::steady_clock;
  Clock::duration longest{}, total{};
  std::size_t calls = 0;
  bool ok = true;
  auto timed = [&](auto call) {
    const auto start = Clock::now();
    call();
    const auto spent = Clock::now() - start;
    longest = std::max(longest, spent);
    total += spent;
    ++calls;
  };
  auto settle = [&] {
    if (!dev.WaitForOutput(10000)) st.SkipWithError("the output thread is stuck");
  };
  for (auto _ : st) {
    timed([&] { ok = dev.Play(clip, platform::SND_ASYNC) && ok; });
    settle();
    timed([&] { benchmark::DoNotOptimize(dev.Playing()); });
    timed([&] { ok = dev.Play(clip, platform::SND_ASYNC) && ok; });
    timed([&] { dev.Stop(); });
    timed([&] { dev.Close(); });
    timed([&] { ok = dev.Play(clip, platform::SND_ASYNC) && ok; });
    settle();
    timed([&] { dev.Close(); });
    settle();
  }
  if (!ok) st.SkipWithError("a play did not start");
  using Us = std::chrono::duration<double, std::micro>;
  st.counters["longest_call_us"] = Us(longest).count();
  st.counters["mean_call_us"] = Us(total).count() / double(calls);
}
BENCHMARK(BM_SoundLongestCallerWait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

}  // namespace
