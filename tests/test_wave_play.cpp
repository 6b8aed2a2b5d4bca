// SPDX-License-Identifier: GPL-3.0-or-later
// The wave player's flags, Active and stop-first rules, and sound from memory on SDL, whose
// output closes after a silence and, when it fails to open, is tried again a second later.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "headless_app.h"
#include "media/wave_play.h"
#include "platform/headless.h"
#include "platform/sound.h"

using media::TWavePlayer;
using platform::PlaySoundMemory;
using platform::RecordingSoundDevice;

namespace {

// The recording device never parses, so any bytes serve as a clip.
const std::vector<std::uint8_t> kClipA = {'R', 'I', 'F', 'F', 1, 2, 3};
const std::vector<std::uint8_t> kClipB = {'R', 'I', 'F', 'F', 4, 5, 6, 7};

class WavePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = platform::SetSoundDevice(&rec_); }
  void TearDown() override { platform::SetSoundDevice(previous_); }

  bool IsStop(std::size_t i) const { return rec_.events.at(i).stop; }
  bool IsPlayOf(std::size_t i, const std::vector<std::uint8_t>& clip) const {
    const auto& e = rec_.events.at(i);
    return !e.stop && e.data == clip.data() && e.size == clip.size();
  }

  RecordingSoundDevice rec_;
  platform::SoundDevice* previous_ = nullptr;
};

TEST_F(WavePlayerTest, PlaySilencesFirstThenStartsTheClipInTheBackground) {
  TWavePlayer p;
  p.LoadData(kClipA);
  p.Play();
  ASSERT_EQ(rec_.events.size(), 2u);
  EXPECT_TRUE(IsStop(0));
  EXPECT_TRUE(IsPlayOf(1, kClipA)) << "the platform gets the clip's own bytes, not a copy";
  EXPECT_EQ(rec_.events[1].flags, 0x0015u);
  EXPECT_FALSE(p.GetActive()) << "a clip that does not loop never leaves Active set";
}

TEST_F(WavePlayerTest, EmptyClipOnlySilencesAndStoresNothing) {
  TWavePlayer p;
  p.LoadData(kClipA);
  p.LoadData({});  // replaces, does not add
  p.SetLoop(true);
  p.Play();
  ASSERT_EQ(rec_.events.size(), 1u);
  EXPECT_TRUE(IsStop(0));
  EXPECT_FALSE(p.GetActive());
  EXPECT_FALSE(p.HasData());
  EXPECT_TRUE(p.Data().empty());
}

TEST_F(WavePlayerTest, DataIsExactlyTheLoadedBytes) {
  TWavePlayer p;
  p.LoadData(kClipB);
  EXPECT_TRUE(p.HasData());
  EXPECT_EQ(p.Data().data(), kClipB.data());
  EXPECT_EQ(p.Data().size(), kClipB.size());
}

TEST_F(WavePlayerTest, FlagsFollowTheThreeSettings) {
  struct Row {
    bool stop_others, wait_to_stop, loop;
    std::uint32_t flags;
  };
  const Row rows[] = {
      {false, false, false, 0x15}, {true, false, false, 0x05}, {false, true, false, 0x14},
      {false, false, true, 0x1D},  {true, true, false, 0x04},  {true, false, true, 0x0D},
      {false, true, true, 0x1C},   {true, true, true, 0x0C},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "StopOthers " << r.stop_others << " WaitToStop "
                                    << r.wait_to_stop << " Loop " << r.loop);
    rec_.events.clear();
    TWavePlayer p;
    p.LoadData(kClipA);
    p.SetStopOthers(r.stop_others);
    p.SetWaitToStop(r.wait_to_stop);
    p.SetLoop(r.loop);
    p.Play();
    ASSERT_EQ(rec_.events.size(), 2u);
    EXPECT_EQ(rec_.events[1].flags, r.flags);
    EXPECT_EQ(p.GetActive(), r.loop);
  }
}

TEST_F(WavePlayerTest, ActiveOnlyWhenALoopStarted) {
  struct Row {
    bool starts, loop, active;
  };
  const Row rows[] = {
      {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "starts " << r.starts << " loop " << r.loop);
    rec_.starts_succeed = r.starts;
    TWavePlayer p;
    p.LoadData(kClipA);
    p.SetLoop(r.loop);
    p.Play();
    EXPECT_EQ(p.GetActive(), r.active);
  }
}

TEST_F(WavePlayerTest, WritingActivePlaysStopsOrDoesNothing) {
  TWavePlayer p;
  p.LoadData(kClipA);
  p.SetLoop(true);

  p.SetActive(true);
  EXPECT_TRUE(p.GetActive());
  ASSERT_EQ(rec_.events.size(), 2u);
  EXPECT_TRUE(IsPlayOf(1, kClipA));

  p.SetActive(true);  // same value
  EXPECT_EQ(rec_.events.size(), 2u);

  p.SetActive(false);
  EXPECT_FALSE(p.GetActive());
  ASSERT_EQ(rec_.events.size(), 3u);
  EXPECT_TRUE(IsStop(2));
  EXPECT_FALSE(rec_.playing);

  p.SetActive(false);  // same value
  EXPECT_EQ(rec_.events.size(), 3u);

  p.SetActive(true);  // starts again from the beginning
  ASSERT_EQ(rec_.events.size(), 5u);
  EXPECT_TRUE(IsStop(3));
  EXPECT_TRUE(IsPlayOf(4, kClipA));

  // A clip that does not loop reads inactive at once, so each write of true plays it.
  TWavePlayer once;
  once.LoadData(kClipB);
  rec_.events.clear();
  once.SetActive(true);
  once.SetActive(true);
  ASSERT_EQ(rec_.events.size(), 4u);
  EXPECT_TRUE(IsPlayOf(1, kClipB));
  EXPECT_TRUE(IsPlayOf(3, kClipB));
  EXPECT_FALSE(once.GetActive());
}

TEST_F(WavePlayerTest, NewestClipCutsOffThePrevious) {
  TWavePlayer a, b;
  a.LoadData(kClipA);
  b.LoadData(kClipB);
  a.Play();
  ASSERT_TRUE(rec_.playing);
  b.Play();
  ASSERT_EQ(rec_.events.size(), 4u);
  EXPECT_TRUE(IsStop(2)) << "the playing clip is silenced before the new one starts";
  EXPECT_TRUE(IsPlayOf(3, kClipB));
  EXPECT_TRUE(rec_.playing);
}

TEST_F(WavePlayerTest, DestructionSilences) {
  { TWavePlayer p(this); }
  ASSERT_EQ(rec_.events.size(), 1u);
  EXPECT_TRUE(IsStop(0));
}

TEST_F(WavePlayerTest, NoStopRefusesOnlyWhileASoundPlays) {
  struct Row {
    bool playing;
    std::uint32_t flags;
    bool started;
  };
  const Row rows[] = {
      {false, 0x15, true}, {true, 0x15, false}, {true, 0x05, true}, {false, 0x05, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "playing " << r.playing << " flags " << r.flags);
    rec_.events.clear();
    rec_.playing = r.playing;
    EXPECT_EQ(PlaySoundMemory(kClipA, r.flags), r.started);
    EXPECT_EQ(rec_.events.size(), r.started ? 1u : 0u);
  }
}

TEST_F(WavePlayerTest, WithoutADeviceEverythingFailsSilently) {
  platform::SetSoundDevice(nullptr);
  TWavePlayer p;
  p.LoadData(kClipA);
  p.SetLoop(true);
  p.Play();
  EXPECT_FALSE(p.GetActive());
  EXPECT_FALSE(PlaySoundMemory(kClipA, 0x15));
  EXPECT_TRUE(rec_.events.empty());
}

TEST(SoundDevice, ADeviceThatGoesAwayIsNoLongerCurrent) {
  platform::SoundDevice* previous = platform::CurrentSoundDevice();
  {
    RecordingSoundDevice d;
    platform::SetSoundDevice(&d);
  }
  EXPECT_EQ(platform::CurrentSoundDevice(), nullptr);
  platform::SetSoundDevice(previous);
}

// A canonical PCM WAV image: 16-bit samples, a quiet square wave.
std::vector<std::uint8_t> MakeWav(std::uint32_t rate, std::uint16_t channels, std::uint32_t ms) {
  const std::uint32_t frames = rate * ms / 1000, block = channels * 2u;
  const std::uint32_t data = frames * block;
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
  put(channels, 2);
  put(rate, 4);
  put(rate * block, 4);
  put(block, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  for (std::uint32_t f = 0; f < frames; ++f)
    for (std::uint16_t c = 0; c < channels; ++c) put((f / 20) % 2 ? 0x0400 : 0xFC00, 2);
  return w;
}

TEST(SdlSoundDevice, PlaysValidWavesAndRefusesGarbage) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SoundDevice* previous = platform::CurrentSoundDevice();
  platform::SdlSoundDevice dev;
  platform::SetSoundDevice(&dev);
  const std::uint32_t kDefault = 0x15;

  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'};
  const std::vector<std::uint8_t> truncated = [] {
    auto w = MakeWav(22050, 2, 50);
    w.resize(30);
    return w;
  }();
  EXPECT_FALSE(PlaySoundMemory(garbage, kDefault));
  EXPECT_FALSE(PlaySoundMemory(truncated, kDefault));
  EXPECT_FALSE(dev.Playing());
  EXPECT_EQ(dev.CachedClips(), 0u);

  // Long enough that it cannot have ended before it is looked at.
  const auto long_clip = MakeWav(22050, 2, 10000);
  EXPECT_TRUE(PlaySoundMemory(long_clip, kDefault));
  EXPECT_TRUE(dev.Playing());
  EXPECT_FALSE(PlaySoundMemory(long_clip, kDefault)) << "SND_NOSTOP while it plays";
  EXPECT_TRUE(PlaySoundMemory({}, platform::SND_MEMORY));
  EXPECT_FALSE(dev.Playing()) << "an empty image silences";
  EXPECT_TRUE(PlaySoundMemory(long_clip, kDefault));
  EXPECT_EQ(dev.CachedClips(), 1u) << "a replay converts nothing";

  // A mono 44100 Hz clip loops until stopped, and the newest start wins.
  const auto short_clip = MakeWav(44100, 1, 5);
  EXPECT_TRUE(PlaySoundMemory(short_clip, platform::SND_ASYNC | platform::SND_LOOP));
  EXPECT_EQ(dev.CachedClips(), 2u);
  EXPECT_TRUE(dev.Playing());
  EXPECT_FALSE(PlaySoundMemory(short_clip, platform::SND_LOOP)) << "would never return";
  dev.Stop();
  EXPECT_FALSE(dev.Playing());

  // Synchronous: returns only when the clip has ended.
  EXPECT_TRUE(PlaySoundMemory(short_clip, platform::SND_MEMORY));
  EXPECT_FALSE(dev.Playing());

  platform::SetSoundDevice(previous);
}

// The SDL device on the dummy driver while the event loop runs on the virtual clock: the
// output closes kCloseAfterMs after the last sound ends, on that clock. The device's own
// thread opens and closes the output; Settle waits until it has done what it was asked.
class SoundOutputTest : public HeadlessApp {
 protected:
  static constexpr std::uint32_t kAfter = platform::SdlSoundDevice::kCloseAfterMs;
  static constexpr std::uint32_t kRetry = platform::SdlSoundDevice::kFirstRetryMs;
  static constexpr std::uint32_t kAsync = platform::SND_ASYNC;

  void SetUp() override {
    UseDriver("dummy");
    HeadlessApp::SetUp();
  }
  void TearDown() override {
    // A test that stopped half-way must not leave the driver absent for the ones after it.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver == nullptr || std::string_view(driver) != "dummy") {
      dev_.Close();
      UseDriver("dummy");
    }
    HeadlessApp::TearDown();
  }

  // SDL reads the driver's name at each opening; one it does not have makes the opening
  // fail, as a sound server that is away would. The environment changes only while nothing
  // reads it: the device's thread idle and no output open (SDL's audio thread reads it as
  // it starts).
  void UseDriver(const char* name) {
    Settle();
    ASSERT_FALSE(dev_.IsOpen());
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  // Real time, for real work of the device's thread, not a timing.
  void Settle() { ASSERT_TRUE(dev_.WaitForOutput(10000)) << "the output thread is stuck"; }

  // 44100 Hz stereo, as the output: 100 ms of clip are 100 ms of sound, nothing resampled.
  const std::vector<std::uint8_t> clip_ = MakeWav(44100, 2, 100);
  const std::vector<std::uint8_t> other_ = MakeWav(44100, 2, 100);
  platform::SdlSoundDevice dev_;
};

TEST_F(SoundOutputTest, ClosesAfterTheSilenceThatFollowsAClipAndReopensForTheNext) {
  ASSERT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  RunFor(100 + kAfter - 1);
  Settle();
  EXPECT_TRUE(dev_.IsOpen()) << "closed before the clip and the silence after it had passed";
  RunFor(2);
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
  EXPECT_FALSE(dev_.Playing());

  ASSERT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_TRUE(dev_.Playing());
  EXPECT_EQ(dev_.Opens(), 2u);
}

TEST_F(SoundOutputTest, TheClipsOfOneSequenceShareOneOpening) {
  // A move's clips, each well within the silence of the one before.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(dev_.Play(i % 2 ? clip_ : other_, kAsync));
    RunFor(kAfter - 10);
  }
  Settle();
  EXPECT_EQ(dev_.Opens(), 1u);
  EXPECT_TRUE(dev_.IsOpen());
  RunFor(100 + 10);  // kAfter after the last clip ended
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
}

TEST_F(SoundOutputTest, ALoopKeepsItOpenUntilStoppedAndTheSilenceAfter) {
  ASSERT_TRUE(dev_.Play(clip_, kAsync | platform::SND_LOOP));
  RunFor(10 * kAfter);
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_TRUE(dev_.Playing());
  dev_.Stop();
  RunFor(kAfter - 1);
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  RunFor(2);
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
  EXPECT_EQ(dev_.Opens(), 1u);
}

TEST_F(SoundOutputTest, ASynchronousPlayCountsTheSilenceFromItsReturn) {
  const auto tick = MakeWav(44100, 2, 5);
  ASSERT_TRUE(dev_.Play(tick, 0));
  EXPECT_FALSE(dev_.Playing());
  RunFor(kAfter - 1);
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  RunFor(2);
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
}

TEST_F(SoundOutputTest, AClipThatCannotPlayOpensNothing) {
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'};
  EXPECT_FALSE(dev_.Play(garbage, kAsync));
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
  EXPECT_EQ(dev_.Opens(), 0u);
}

TEST_F(SoundOutputTest, APlayRightAfterAClosingEndsWithTheOutputOpenAndPlaying) {
  ASSERT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  dev_.Close();
  EXPECT_FALSE(dev_.Playing()) << "closing silences at once";
  // The device's thread may be closing the output, or not have begun: either way the play
  // must not be lost between the closing and the next opening.
  ASSERT_TRUE(dev_.Play(other_, kAsync));
  EXPECT_TRUE(dev_.Playing());
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_TRUE(dev_.Playing());
}

TEST_F(SoundOutputTest, AnOutputThatFailsToOpenOncePlaysAtTheNextClipAMinuteLater) {
  UseDriver("absent");
  EXPECT_TRUE(dev_.Play(clip_, kAsync)) << "the opening is not waited for";
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
  EXPECT_FALSE(dev_.Playing()) << "the clip of the failed opening is dropped, not kept";
  UseDriver("dummy");

  RunFor(kRetry);
  ASSERT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_TRUE(dev_.Playing());
  EXPECT_EQ(dev_.Opens(), 1u);

  // From then on it is an output like any other: it closes after the silence.
  RunFor(100 + kAfter + 1);
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
}

TEST_F(SoundOutputTest, WithinAMinuteOfAFailedOpeningNoClipTriesAgain) {
  UseDriver("absent");
  ASSERT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  ASSERT_FALSE(dev_.IsOpen());
  // The driver is back, so a try would open: refused plays prove that none was made. The
  // refusals do not put the next try off: the minute counts from the failed try.
  UseDriver("dummy");
  const struct {
    std::uint32_t at;  // ms after the failed try
    std::uint32_t flags;
  } refused[] = {{0, kAsync}, {1, kAsync | platform::SND_LOOP}, {500, kAsync}, {kRetry - 1, 0}};
  std::uint32_t now = 0;
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << "at " << r.at << " ms, flags " << r.flags);
    RunFor(r.at - now);
    now = r.at;
    EXPECT_FALSE(dev_.Play(other_, r.flags));
    EXPECT_FALSE(dev_.Playing()) << "nothing is kept to burst out later";
    Settle();
    EXPECT_FALSE(dev_.IsOpen());
    EXPECT_EQ(dev_.Opens(), 0u);
  }
  RunFor(kRetry - now);
  EXPECT_TRUE(dev_.Play(other_, kAsync));
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_EQ(dev_.Opens(), 1u);
}

TEST_F(SoundOutputTest, AFailedOpeningThatFailsAgainWaitsTwiceAsLong) {
  UseDriver("absent");
  ASSERT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  RunFor(kRetry);
  EXPECT_TRUE(dev_.Play(clip_, kAsync)) << "the second try";
  Settle();
  EXPECT_FALSE(dev_.IsOpen());
  UseDriver("dummy");
  RunFor(2 * kRetry - 1);
  EXPECT_FALSE(dev_.Play(clip_, kAsync)) << "two minutes after the second try, not one";
  RunFor(1);
  EXPECT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_EQ(dev_.Opens(), 1u);
}

// Without any sound device for ten minutes of play, a clip every 200 ms: a handful of tries
// (at 0, 1, 3 and 7 minutes) and one line of the game's own on stderr, with SDL's reason on a
// line of its own after it (our sentence carries none of SDL's English), then at once when a
// device appears; once sound has worked, a new loss is said again.
TEST_F(SoundOutputTest, WithoutASoundDeviceAHandfulOfTriesAndOneLine) {
  UseDriver("absent");
  testing::internal::CaptureStderr();
  std::size_t plays = 0;
  for (std::uint32_t t = 0; t < 10 * 60'000; t += 200) {
    plays += dev_.Play(clip_, kAsync);
    Settle();
    RunFor(200);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dev_.Tries(), 4u);
  EXPECT_EQ(plays, 4u) << "a play without a try is refused";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  const std::string ours = said.substr(0, said.find('\n') + 1);
  EXPECT_EQ(ours,
            "calvorin: no sound; the game plays on silently and tries again from time to time\n");
  EXPECT_EQ(said.substr(ours.size()).rfind("calvorin: SDL: ", 0), 0u) << said;
  EXPECT_NE(said.find("absent", ours.size()), std::string::npos) << "SDL's reason: " << said;
  EXPECT_FALSE(dev_.IsOpen());

  // A device appears: the next play tries at once, and opens.
  UseDriver("dummy");
  EXPECT_FALSE(dev_.Play(clip_, kAsync)) << "still waiting, minutes before the next try";
  dev_.DevicesChanged();
  EXPECT_TRUE(dev_.Play(clip_, kAsync));
  Settle();
  EXPECT_TRUE(dev_.IsOpen());
  EXPECT_EQ(dev_.Tries(), 5u);
  dev_.Close();
  Settle();

  UseDriver("absent");
  testing::internal::CaptureStderr();
  dev_.Play(clip_, kAsync);
  Settle();
  RunFor(kRetry);
  dev_.Play(clip_, kAsync);
  Settle();
  const std::string again = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 2) << "said once more: " << again;
  EXPECT_EQ(dev_.Tries(), 7u) << "the first wait after sound worked is a minute again";
}

// An output whose opening never returns (here the disk driver writing into a FIFO nobody
// reads; a sound server that accepts and never answers does the same) must not keep the
// program from ending: the device gives its thread a moment, then leaves it behind.
[[noreturn]] void EndWhileTheOutputHangs(const std::string& fifo) {
  alarm(20);  // a device that waited for ever is killed, and the test fails
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
  platform::Application.Initialize(std::make_unique<platform::HeadlessBackend>());
  {
    platform::SdlSoundDevice dev;
    const auto clip = MakeWav(44100, 2, 100);
    if (!dev.Play(clip, platform::SND_ASYNC)) std::exit(2);
    if (dev.WaitForOutput(200)) std::exit(3);  // the opening must still be under way
  }
  std::exit(0);
}

TEST(SdlSoundDeviceDeathTest, AnOutputThatNeverOpensDoesNotKeepTheProcessAlive) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string fifo = testing::TempDir() + "calvorin-never-opens";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EXIT(EndWhileTheOutputHangs(fifo), testing::ExitedWithCode(0), "");
  std::remove(fifo.c_str());
}

}  // namespace
