/*
 * Builds game sounds in memory as float samples, computed from sine waves, decay curves and
 * filtered noise. synthesize picks one generator by kind; the generator sizes a buffer with
 * samples, fills it by index and returns it. No state outlives a call, and the noise restarts from
 * a fixed seed, so a kind gives the same buffer each time.
 */
#include "app/client/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gw::client {
namespace {

constexpr double kTau = 6.283185307179586;

// The product is cut to a whole count: 0.25 s gives 12000 samples.
std::vector<float> samples(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate));
}

double sine(double hz, std::size_t i) {
  return std::sin(kTau * hz * static_cast<double>(i) / kSampleRate);
}

// Gain of sample i of n that rises from 0 and falls back to 0 over 1/rate of the sound at each
// end, so a one-shot sound starts and stops without a click.
double fadeInOut(std::size_t i, std::size_t n, double rate) {
  // For the beep, n is 12000 and rate 40, so each ramp lasts 300 samples. n must not be 0.
  double t = static_cast<double>(i) / static_cast<double>(n);
  return std::min(1.0, std::min(t * rate, (1 - t) * rate));
}

// Deterministic white noise in -1..1.
struct Noise {
  uint32_t state = 12345;
  double next() {
    // Unsigned arithmetic wraps at 32 bits by definition, which the sequence relies on.
    state = state * 1664525u + 1013904223u;
    // The shift keeps the top 24 bits, 0 to 16777215; dividing by 2^23 and subtracting 1 gives -1
    // up to just under 1.
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Tones at whole hertz over one second repeat exactly, so the buffer loops cleanly.
std::vector<float> engine() {
  auto s = samples(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The throb swings between 0.2 and 1, and the tone gains below add up to 0.95, so no sample
    // can pass 1.
    double throb = 0.6 + 0.4 * sine(8, i);
    s[i] =
        static_cast<float>(throb * (0.5 * sine(55, i) + 0.3 * sine(110, i) + 0.15 * sine(165, i)));
  }
  return s;
}

std::vector<float> hydraulic() {
  auto s = samples(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double wobble = 0.8 + 0.2 * sine(3, i);
    s[i] = static_cast<float>(0.35 * wobble * (sine(420, i) + 0.5 * sine(843, i)));
  }
  return s;
}

std::vector<float> cutting() {
  auto s = samples(1);
  Noise n;
  double low = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A one-pole low-pass filter: low moves a fifth of the way to each new noise value, which
    // dulls the hiss.
    low += 0.2 * (n.next() - low);
    s[i] = static_cast<float>(0.4 * low + 0.3 * sine(240, i) * (0.7 + 0.3 * sine(20, i)));
  }
  return s;
}

std::vector<float> beep() {
  auto s = samples(0.25);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<float>(0.5 * fadeInOut(i, s.size(), 40) * sine(880, i));
  }
  return s;
}

std::vector<float> horn() {
  auto s = samples(0.8);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] =
        static_cast<float>(0.4 * fadeInOut(i, s.size(), 30) * (sine(311, i) + 0.7 * sine(392, i)));
  }
  return s;
}

std::vector<float> blast() {
  auto s = samples(1.5);
  Noise n;
  double low = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    low += 0.08 * (n.next() - low);
    // A smaller filter step than in cutting() gives a deeper rumble but a weaker one, hence the
    // gain of 2.5. By the end, at 1.5 s, the decay is down to about 0.011.
    s[i] = static_cast<float>(std::exp(-t * 3) * (2.5 * low + 0.4 * sine(45, i)));
  }
  return s;
}

std::vector<float> click() {
  auto s = samples(0.04);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    s[i] = static_cast<float>(0.6 * std::exp(-t * 200) * sine(2000, i));
  }
  return s;
}

// Eight beats of a plucked arpeggio at 120 bpm; each note's tone ends within its beat.
std::vector<float> music() {
  constexpr double kNotes[] = {262, 330, 392, 523, 440, 349, 392, 294};
  constexpr double kBeat = 0.5;
  auto s = samples(kBeat * 8);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    auto beat = static_cast<std::size_t>(t / kBeat) % 8;
    // Time since the note began: t = 1.3 is beat 2 with local 0.3. The tones use local, so each
    // note starts at phase zero.
    double local = t - static_cast<double>(beat) * kBeat;
    // The second factor stays at 1 until the last 20 ms of the beat, then falls to 0; at local
    // 0.49 it is 0.5.
    double env = std::exp(-local * 6) * std::min(1.0, (kBeat - local) * 50);
    double hz = kNotes[beat];
    s[i] = static_cast<float>(
        0.3 * env * (std::sin(kTau * hz * local) + 0.3 * std::sin(kTau * hz * 2 * local)));
  }
  return s;
}

}  // namespace

std::vector<float> synthesize(SoundKind kind) {
  switch (kind) {
    case SoundKind::Engine:
      return engine();
    case SoundKind::Hydraulic:
      return hydraulic();
    case SoundKind::Beep:
      return beep();
    case SoundKind::Blast:
      return blast();
    case SoundKind::Cutting:
      return cutting();
    case SoundKind::Music:
      return music();
    case SoundKind::Horn:
      return horn();
    case SoundKind::Click:
      return click();
  }
  // Reached by a value outside the cases above, which gets the beep.
  return beep();
}

}  // namespace gw::client
