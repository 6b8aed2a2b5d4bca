// SPDX-License-Identifier: GPL-3.0-or-later
// TWavePlayer: play and stop through the program's one sound from memory.
#include "media/wave_play.h"

#include "platform/sound.h"

namespace media {

TWavePlayer::TWavePlayer(void*) {}

TWavePlayer::~TWavePlayer() {
  Stop();
}

void TWavePlayer::Play() {
  // First silence everything, so with SND_NOSTOP the new clip finds nothing playing and
  // cuts the previous one off wherever it had got to.
  Stop();
  if (Sound.empty()) return;
  std::uint32_t flags = platform::SND_MEMORY;
  flags |= StopOthers ? 0 : platform::SND_NOSTOP;
  flags |= WaitToStop ? 0 : platform::SND_ASYNC;
  flags |= Loop ? platform::SND_LOOP : 0;
  Active = platform::PlaySoundMemory(Sound, flags) && Loop;
}

void TWavePlayer::Stop() {
  Active = false;
  platform::PlaySoundMemory({}, platform::SND_MEMORY);
}

void TWavePlayer::SetActive(bool value) {
  if (value == Active) return;
  if (value) {
    Play();
  } else {
    Stop();
  }
}

}  // namespace media
