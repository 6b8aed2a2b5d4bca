// SPDX-License-Identifier: GPL-3.0-or-later
// TWavePlayer (unit WavePlay): a component that holds one WAV clip and plays it.
#pragma once

#include <cstdint>
#include <span>

namespace media {

// Play silences whatever sounds in the program and starts this clip in the background.
// With the default settings (Loop, StopOthers, WaitToStop and Active all false) the
// platform sees the flags SND_MEMORY | SND_ASYNC | SND_NOSTOP.
class TWavePlayer {
 public:
  // owner is the window that holds the clip; the window destroys it with itself, so
  // nothing more of it is needed.
  explicit TWavePlayer(void* owner = nullptr);
  // Cuts off whatever is sounding, as the game ends.
  ~TWavePlayer();
  TWavePlayer(const TWavePlayer&) = delete;
  TWavePlayer& operator=(const TWavePlayer&) = delete;

  void Play();
  void Stop();

  bool GetActive() const { return Active; }
  // Same value: nothing; true: Play; false: Stop.
  void SetActive(bool value);
  bool GetStopOthers() const { return StopOthers; }
  void SetStopOthers(bool value) { StopOthers = value; }
  bool GetWaitToStop() const { return WaitToStop; }
  void SetWaitToStop(bool value) { WaitToStop = value; }
  bool GetLoop() const { return Loop; }
  void SetLoop(bool value) { Loop = value; }
  std::span<const std::uint8_t> GetSound() const { return Sound; }
  void SetSound(std::span<const std::uint8_t> value) { Sound = value; }

  // The stored clip. LoadData replaces the clip with the given bytes, which must stay
  // in place while the player holds them; an empty clip has no data to store.
  void LoadData(std::span<const std::uint8_t> data) { Sound = data; }
  bool HasData() const { return !Sound.empty(); }
  std::span<const std::uint8_t> Data() const { return Sound; }

 private:
  // A view, not a copy: the clips are linked into the program and live for the whole
  // run, play hands the platform a pointer into them, and the platform keeps its
  // converted samples by that address, so a stable address that costs nothing is best.
  std::span<const std::uint8_t> Sound;
  bool Active = false;
  bool Loop = false;
  bool StopOthers = false;
  bool WaitToStop = false;
};

}  // namespace media
