// SPDX-License-Identifier: GPL-3.0-or-later
// Sound from memory: one WAV image plays at a time in the background, the newest start wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform {

class TTimer;

// The flags of the classic play-from-memory call, with their classic values.
inline constexpr std::uint32_t SND_SYNC = 0x0000;
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_MEMORY = 0x0004;
inline constexpr std::uint32_t SND_LOOP = 0x0008;
inline constexpr std::uint32_t SND_NOSTOP = 0x0010;

// Whatever makes the sound. There is one current device for the whole program; every
// sound of the game goes through PlaySoundMemory to it.
class SoundDevice {
 public:
  SoundDevice() = default;
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
  // A device that goes away stops being the current one, so a late Stop finds none.
  virtual ~SoundDevice();

  // Silences what is playing and starts wav (a whole WAV file image) from its beginning.
  // Without SND_ASYNC returns only when the clip has ended; SND_LOOP repeats it until
  // Stop. False when it cannot start; nothing is reported.
  virtual bool Play(std::span<const std::uint8_t> wav, std::uint32_t flags) = 0;
  // Silences what is playing, if anything.
  virtual void Stop() = 0;
  // Whether a sound is still sounding.
  virtual bool Playing() = 0;
  // A sound device may have appeared: a device that has none tries again at the next play.
  virtual void DevicesChanged() {}
};

// Sets an empty handler for ALSA's own error lines, which it prints on stderr at every
// device it cannot open (eight lines a try without a sound card), where the library is
// there; SDL opens the same library, so the handler is its too. Nothing elsewhere.
void QuietSoundLibraryErrors();

// The program's device; null (the start) means every play fails silently.
SoundDevice* CurrentSoundDevice();
// Makes device (may be null) the current one and returns the one it replaces. The device
// is not owned: it must outlive its time as the current one.
SoundDevice* SetSoundDevice(SoundDevice* device);

// Plays a WAV image from memory through the current device. An empty image silences what
// is playing and succeeds. With SND_NOSTOP the start fails while a sound is still playing.
// SND_MEMORY is implied: images only ever come from memory here. Returns whether the
// sound started (for an empty image: whether there was a device to silence).
bool PlaySoundMemory(std::span<const std::uint8_t> wav, std::uint32_t flags);

// The real device on SDL2 audio. A play opens one output (44100 Hz, 16-bit stereo) and the
// clips that follow within kCloseAfterMs of silence share it. Once that much silence has
// passed the output closes, since an open one wakes SDL's audio thread every period for
// ever, and the next play opens it again. The closing is a timer of the event loop, so it
// only happens while the loop runs.
//
// Opening and closing take SDL tens of milliseconds, so a thread of the device's own does
// them: the calls here only hand it what is wanted and return at once (a synchronous play
// waits for its clip's end, as asked). A play starts its clip as soon as the output is open. If an
// output does not open, the clip is dropped and plays fail, without trying, until kFirstRetryMs
// of the program's clock have passed since that try; the next play then tries again, and each
// try that fails again waits twice as long, up to kLongestRetryMs; a device that appears
// (DevicesChanged) has the next play try at once. The first failure says one line on stderr,
// and no other does until sound has worked again: without a sound card, a handful of tries
// and one line an hour, not a flood. ALSA's own error lines are kept off the terminal.
//
// Each clip is parsed and converted once and cached by its address and size, so the image
// must stay unchanged at that address while the device lives (the game's clips are compiled
// in). All calls come from one thread, the event loop's.
class SdlSoundDevice final : public SoundDevice {
 public:
  // How long the output stays open after the last sound has ended.
  static constexpr std::uint32_t kCloseAfterMs = 3000;
  // How long after an opening that failed the next one may be tried: a minute, then twice as
  // long after each try that fails again, up to 16 minutes.
  static constexpr std::uint32_t kFirstRetryMs = 60'000;
  static constexpr std::uint32_t kLongestRetryMs = 16 * 60'000;

  // How long the end of the program waits for the output's thread to finish.
  static constexpr std::uint32_t kFinishWaitMs = 100;

  SdlSoundDevice();
  // Has the output closed and its thread end, waiting kFinishWaitMs at most: a thread still
  // inside a driver that never answers is left behind (with what it uses), to end with the
  // process.
  ~SdlSoundDevice() override;

  bool Play(std::span<const std::uint8_t> wav, std::uint32_t flags) override;
  void Stop() override;
  bool Playing() override;
  void DevicesChanged() override;

  // Silences the output and has it closed; the next play opens it again.
  void Close();
  // Whether the output is open now (an opening or closing asked for may still be under way).
  bool IsOpen() const;
  // How many times an output has been opened, and how many openings were tried.
  std::size_t Opens() const;
  std::size_t Tries() const;
  // How many clips have been converted and kept.
  std::size_t CachedClips() const { return cache_.size(); }
  // Waits, at most timeout_ms of real time, until the output is as the calls so far asked:
  // open, closed, or its opening failed. Whether it got there. The game never waits on its
  // output; tests and benchmarks do, to look at a settled state.
  bool WaitForOutput(std::uint32_t timeout_ms) const;

 private:
  struct Mixer;
  struct Output;
  const std::vector<std::uint8_t>* Converted(std::span<const std::uint8_t> wav);
  // (Re)starts the count of silence after which the output closes.
  void CloseAfter(std::uint32_t ms);

  std::unique_ptr<TTimer> close_timer_;
  std::map<std::pair<const std::uint8_t*, std::size_t>, std::vector<std::uint8_t>> cache_;
  std::unique_ptr<Mixer> mixer_;    // what SDL's audio thread reads
  std::unique_ptr<Output> output_;  // the thread that opens and closes, and what it is asked
};

// A device for tests: it records every play and stop, and whether a sound is "playing"
// and whether starts succeed can be set.
class RecordingSoundDevice final : public SoundDevice {
 public:
  struct Event {
    bool stop = false;  // a Stop, else a Play
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint32_t flags = 0;
  };

  bool Play(std::span<const std::uint8_t> wav, std::uint32_t flags) override;
  void Stop() override;
  bool Playing() override { return playing; }

  std::vector<Event> events;
  // True after a successful asynchronous start until Stop; settable to fake a sound.
  bool playing = false;
  // What the next starts return.
  bool starts_succeed = true;
};

}  // namespace platform
