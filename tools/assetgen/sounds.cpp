// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesis of the clips: clicks, tones, chimes and jingles from sines, noise and echoes.
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace assetgen {

namespace {

// Each clip is built in floating point as a Track, then turned into the bytes of a 16-bit stereo
// WAV. Voices such as Bell and Mallet are functions of the time since a note began; Add mixes them
// into the two channels, while some clips write their samples directly. Echo, where used, comes
// after the notes are mixed, and Finish comes last because summed notes and echoes have no fixed
// peak until then. Noise is seeded afresh inside each clip, so no clip's sound depends on another
// or on the order of building.
constexpr double kTau = 2 * std::numbers::pi;

// A two-channel buffer of a fixed number of frames at a fixed rate.
struct Track {
  int rate;
  // Both channels start silent and equal in length; Frames() measures only the left one, so they
  // must stay equal.
  std::vector<double> l, r;
  Track(int rate_hz, int frames) : rate(rate_hz), l(frames), r(frames) {}
  int Frames() const { return int(l.size()); }
  double Time(int i) const { return double(i) / rate; }
};

// xorshift32 with a fixed seed per clip: noise that is the same on every run.
class Noise {
 public:
  // The seed must not be zero: shifts and xors keep a zero state at zero, and Next() would return
  // -1 for ever.
  explicit Noise(std::uint32_t seed) : s_(seed) {}
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // A nonzero 32-bit state divided by 2^31 lies strictly between 0 and 2, so the result lies
    // strictly between -1 and 1.
    return s_ / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t s_;
};

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and 3 gives about
// 523.25 Hz.
double Note(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A struck, bell-like voice: a few partials, each dying away faster than the last.
double Bell(double f, double t, double decay) {
  // Add rounds a note's start down to a whole frame, so the first call can come just before it:
  // 0.035 s at 22050 Hz is frame 771.75, and frame 771 gives a slightly negative t.
  if (t < 0) return 0;
  static const double kRatio[4] = {1.0, 2.0, 3.01, 4.2};
  static const double kGain[4] = {1.0, 0.35, 0.16, 0.08};
  double v = 0;
  // Partial k has the time constant decay / (1 + k): with decay 0.45 they are 0.45, 0.225, 0.15
  // and 0.1125 s, so the tone grows purer as it rings.
  for (int k = 0; k < 4; ++k)
    v += kGain[k] * std::sin(kTau * f * kRatio[k] * t) * std::exp(-t * (1 + k) / decay);
  // A 4 ms ramp from zero keeps the strike from starting with a jump when it lands on notes
  // already sounding.
  const double attack = std::min(t / 0.004, 1.0);
  return v * attack;
}

// A soft, round voice for the marimba-like jingles.
double Mallet(double f, double t, double decay) {
  if (t < 0) return 0;
  const double attack = std::min(t / 0.003, 1.0);
  // The partial at four times the pitch has its own 30 ms decay on top of the shared one, so it
  // colours the strike and leaves a nearly pure sine.
  return attack * std::exp(-t / decay) *
         (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 4 * f * t) * std::exp(-t / 0.03));
}

// Adds a note panned between the channels (-1 left, +1 right).
template <typename Voice>
void Add(Track& tr, double start, double gain, double pan, Voice voice) {
  // Equal-power panning: the squares of the two gains add up to gain squared, so a centred note
  // gets about 0.707 of its gain on each side. A pan outside -1 to 1 would take the root of a
  // negative number.
  const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
  // The voice is added to what is there and runs to the end of the track; a tail still ringing
  // there is cut off, and Finish fades the cut.
  for (int i = std::max(0, int(start * tr.rate)); i < tr.Frames(); ++i) {
    const double v = voice(tr.Time(i) - start);
    tr.l[i] += gl * v;
    tr.r[i] += gr * v;
  }
}

// A feedback echo, crossed between the channels for width.
void Echo(Track& tr, double delay, double feedback) {
  const int d = int(delay * tr.rate);
  // Working forward in place is what makes the echo repeat, since the delayed samples already hold
  // earlier echoes. With feedback 0.3, a left impulse returns on the right at 0.3 after one delay
  // and on the left at 0.09 after two. The delay must be at least one frame.
  for (int i = d; i < tr.Frames(); ++i) {
    tr.l[i] += feedback * tr.r[i - d];
    tr.r[i] += feedback * tr.l[i - d];
  }
}

// Scales to the given peak and fades both ends, so nothing clips and nothing pops.
void Finish(Track& tr, double peak, double fade_in = 0.002, double fade_out = 0.006) {
  // The tiny floor avoids dividing by zero on a silent track. One peak is taken over both
  // channels, so the scaling keeps their balance.
  double m = 1e-9;
  for (int i = 0; i < tr.Frames(); ++i) m = std::max({m, std::abs(tr.l[i]), std::abs(tr.r[i])});
  // At least one frame each, so the first and last samples are always exactly zero.
  const int fi = std::max(1, int(fade_in * tr.rate)), fo = std::max(1, int(fade_out * tr.rate));
  for (int i = 0; i < tr.Frames(); ++i) {
    double g = peak / m;
    if (i < fi) g *= double(i) / fi;
    if (i >= tr.Frames() - fo) g *= double(tr.Frames() - 1 - i) / fo;
    tr.l[i] *= g;
    tr.r[i] *= g;
  }
}

Track Click(int frames, double pitch, std::uint32_t seed) {
  Track tr(22050, frames);
  Noise n(seed);
  double lp = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = tr.Time(i);
    // A one-pole low-pass: lp moves half way to each new noise value, which dulls the hiss.
    lp += 0.5 * (n.Next() - lp);
    const double v = 0.6 * lp * std::exp(-t / 0.0025) +
                     std::sin(kTau * pitch * t) * std::exp(-t / 0.006) +
                     0.3 * std::sin(kTau * pitch * 1.5 * t) * std::exp(-t / 0.003);
    tr.l[i] = tr.r[i] = v;
  }
  Finish(tr, 0.55, 0.0005, 0.003);
  return tr;
}

Track Tone(int frames, double f) {
  Track tr(44100, frames);
  Add(tr, 0, 1, 0,
      [f](double t) { return std::sin(kTau * f * t) + 0.12 * std::sin(kTau * 2 * f * t); });
  Finish(tr, 0.4, 0.003, 0.008);
  return tr;
}

Track Mesa() {
  Track tr(22050, 2738);
  Add(tr, 0, 1, -0.2, [](double t) { return Bell(Note(19), t, 0.05); });        // E6
  Add(tr, 0.035, 0.8, 0.2, [](double t) { return Bell(Note(26), t, 0.045); });  // B6
  Finish(tr, 0.6, 0.001, 0.01);
  return tr;
}

Track Animare() {
  Track tr(22050, 8152);
  const int notes[4] = {15, 19, 22, 27};  // C6 E6 G6 C7
  for (int k = 0; k < 4; ++k)
    Add(tr, 0.05 * k, 0.55, -0.6 + 0.4 * k,
        [f = Note(notes[k])](double t) { return Mallet(f, t, 0.07); });
  // A breath of filtered noise sweeping across, as the pieces slide.
  Noise n(0x5EED01);
  // Two low-pass stages in a row; their difference, lp - bp, keeps a middle band that rises as cut
  // grows from 0.04 to about 0.29.
  double lp = 0, bp = 0;
  for (int i = 0; i < tr.Frames(); ++i) {
    // u runs from 0 to just under 1 over the 8152 frames (about 0.3697 s). A longer track needs a
    // larger divisor, or the pan gain 1 - u turns negative.
    const double t = tr.Time(i), u = t / 0.37;
    const double cut = 0.04 + 0.25 * u;
    lp += cut * (n.Next() - lp);
    bp += cut * (lp - bp);
    const double env = std::sin(std::numbers::pi * std::min(u, 1.0));
    const double v = (lp - bp) * env * env * 1.2;
    tr.l[i] += v * (1 - u);
    tr.r[i] += v * u;
  }
  Finish(tr, 0.5, 0.002, 0.02);
  return tr;
}

Track Disa() {
  Track tr(22050, 5589);
  double phase = 0;
  Noise n(0xD15A);
  for (int i = 0; i < tr.Frames(); ++i) {
    // u must not pass 1, because pow(1 - u, 1.5) is then not a number; 5589 frames end at about
    // 0.998.
    const double t = tr.Time(i), u = t / 0.254;
    const double f = 1500 * std::pow(0.22, u);  // glides down about two octaves
    // The phase is summed frame by frame because the pitch changes; sin(kTau * f * t) with a
    // moving f would sweep at the wrong frequency.
    phase += kTau * f / tr.rate;
    const double body = (std::sin(phase) + 0.3 * std::sin(3 * phase)) * std::pow(1 - u, 1.5);
    // The product of two noise values is mostly small with rare peaks, which sounds like crackle
    // rather than steady hiss.
    const double sparkle = n.Next() * n.Next() * std::exp(-t / 0.05) * 0.6;
    tr.l[i] = body + sparkle * std::sin(kTau * 5200 * t);
    tr.r[i] = body + sparkle * std::sin(kTau * 6100 * t);
  }
  Finish(tr, 0.55, 0.002, 0.02);
  return tr;
}

// A praise jingle: the notes of `steps` one after another, then ringing together.
Track Jingle(int frames, const std::vector<int>& steps, double spacing, double ring, bool sparkle,
             std::uint32_t seed) {
  Track tr(22050, frames);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const double f = Note(steps[k]);
    // Notes spread evenly from -0.5 to 0.5; a single note is centred, which also avoids dividing
    // by zero.
    const double pan = steps.size() > 1 ? -0.5 + double(k) / (steps.size() - 1) : 0;
    Add(tr, spacing * k, 0.5, pan, [f, ring](double t) { return Mallet(f, t, ring); });
    // A quiet bell an octave up answers each note from the opposite side.
    Add(tr, spacing * k, 0.18, -pan, [f, ring](double t) { return Bell(2 * f, t, ring / 2); });
  }
  if (sparkle) {
    Noise n(seed);
    for (int j = 0; j < 14; ++j) {
      // Next() + 1 lies between 0 and 2, so the pitches fall between 2600 and 5400 Hz. The pitch
      // is drawn before the pan, and swapping the draws would change the clip.
      const double start = 0.2 + 0.03 * j, f = 2600 + 1400 * (n.Next() + 1);
      Add(tr, start, 0.1, n.Next(), [f](double t) { return Bell(f, t, 0.03); });
    }
  }
  Echo(tr, 0.11, 0.3);
  Finish(tr, 0.65, 0.002, 0.06);
  return tr;
}

Track Welcome() {
  Track tr(44100, 127541);
  // A warm pad swelling in and out under a rising peal of bells.
  const int pad[5] = {-21, -17, -14, -10, -7};  // C4 E4 G4 B4 D5
  for (int k = 0; k < 5; ++k) {
    const double f = Note(pad[k]);
    for (int side = -1; side <= 1; side += 2) {
      // Two copies 0.18 percent above and below the note, panned apart, drift in and out of step
      // and make the pad shimmer.
      const double fd = f * (1 + 0.0018 * side);
      Add(tr, 0, 0.12, 0.7 * side, [fd](double t) {
        // Half a sine over 2.89 s, squared below, so the pad rises from silence and returns to it
        // as the 127541 frames (about 2.892 s) end.
        const double swell = std::sin(std::numbers::pi * std::min(t / 2.89, 1.0));
        return swell * swell *
               (std::sin(kTau * fd * t) + 0.3 * std::sin(kTau * 2 * fd * t) +
                0.1 * std::sin(kTau * 3 * fd * t)) *
               (1 + 0.15 * std::sin(kTau * 4.5 * t));
      });
    }
  }
  const int peal[7] = {3, 10, 15, 19, 22, 26, 27};  // C5 G5 C6 E6 G6 B6 C7
  for (int k = 0; k < 7; ++k)
    Add(tr, 0.25 + 0.16 * k, 0.32, -0.6 + 0.2 * k,
        [f = Note(peal[k])](double t) { return Bell(f, t, 0.45); });
  Add(tr, 1.45, 0.22, 0, [](double t) { return Bell(Note(15), t, 0.8) + Bell(Note(22), t, 0.8); });
  Echo(tr, 0.23, 0.35);
  Finish(tr, 0.7, 0.01, 0.12);
  return tr;
}

Track Byebye() {
  Track tr(22050, 14260);
  const int notes[3] = {10, 7, 3};  // G5 E5 C5
  for (int k = 0; k < 3; ++k)
    Add(tr, 0.13 * k, 0.5, 0.4 - 0.4 * k,
        [f = Note(notes[k])](double t) { return Bell(f, t, 0.22); });
  Echo(tr, 0.12, 0.3);
  Finish(tr, 0.6, 0.002, 0.08);
  return tr;
}

// Low byte first, as WAV requires: 0x1234 is stored as 34 12. Bits above the sixteenth are
// dropped.
void Put16(std::vector<std::uint8_t>& v, unsigned x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}

void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

std::vector<std::uint8_t> Wav(int rate, const std::vector<double>& left,
                              const std::vector<double>& right) {
  // Four bytes per frame: two channels of two bytes. The left channel sets the length, so right
  // must hold at least as many samples.
  const std::uint32_t data = std::uint32_t(left.size() * 4);
  std::vector<std::uint8_t> v;
  v.reserve(44 + data);
  for (char ch : {'R', 'I', 'F', 'F'}) v.push_back(std::uint8_t(ch));
  // The RIFF size leaves out its own eight bytes of tag and length, hence 36 of the 44 header
  // bytes plus the data.
  Put32(v, 36 + data);
  for (char ch : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) v.push_back(std::uint8_t(ch));
  Put32(v, 16);
  Put16(v, 1);  // PCM
  Put16(v, 2);
  Put32(v, std::uint32_t(rate));
  Put32(v, std::uint32_t(rate) * 4);
  Put16(v, 4);
  Put16(v, 16);
  for (char ch : {'d', 'a', 't', 'a'}) v.push_back(std::uint8_t(ch));
  Put32(v, data);
  auto sample = [](double s) {
    // Values beyond full scale are clamped rather than wrapping round to the opposite sign. For
    // example, -0.5 rounds to -16384 and is stored as 0xC000.
    return std::uint16_t(std::int16_t(std::clamp(std::lround(s * 32767.0), -32767L, 32767L)));
  };
  for (std::size_t i = 0; i < left.size(); ++i) {
    Put16(v, sample(left[i]));
    Put16(v, sample(right[i]));
  }
  return v;
}

namespace {
std::vector<std::uint8_t> WavOf(const Track& tr) {
  return Wav(tr.rate, tr.l, tr.r);
}
}  // namespace

// The frame counts fix each clip's exact length, and the seeds its noise; changing either changes
// the bytes of the file.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> AllClips() {
  return {
      {"welcome.wav", WavOf(Welcome())},
      {"byebye.wav", WavOf(Byebye())},
      {"click.wav", WavOf(Click(581, 1700, 0xC11C))},
      {"click2.wav", WavOf(Click(635, 3100, 0xC11C2))},
      {"mesa.wav", WavOf(Mesa())},
      {"animare.wav", WavOf(Animare())},
      {"disa.wav", WavOf(Disa())},
      {"notbad.wav", WavOf(Jingle(18351, {10, 15}, 0.16, 0.3, false, 1))},
      {"goodjob.wav", WavOf(Jingle(16463, {3, 7, 10, 15}, 0.09, 0.28, false, 2))},
      {"excellent.wav", WavOf(Jingle(16455, {3, 7, 10, 15, 19, 22}, 0.055, 0.3, true, 3))},
      {"h3.wav", WavOf(Tone(1764, 3120))},
      {"h4.wav", WavOf(Tone(1765, 3300))},
      {"h5.wav", WavOf(Tone(1761, 3490))},
  };
}

}  // namespace assetgen
