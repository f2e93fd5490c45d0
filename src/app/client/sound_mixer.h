// SoundMixer: the client's mixer, apart from any sound device. It sounds the runtime's playing
// audio sources with the generated sounds, their volume, pitch and loop, the master volume and a
// gentle fall-off with distance from the listener, and writes the mixed samples at the output's
// rate. It takes no lock: a host whose device pulls samples on a thread of its own holds the
// device's lock around update and activeVoices.
#pragma once

#include <array>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/media/audio_clip.h"
#include "platform/runtime.h"

namespace gw {
class AudioSource;
}

namespace gw::client {

class SoundMixer {
 public:
  // The generated sounds are made here, at their own rate (sound_synth.h).
  SoundMixer();

  // Samples per second of the output; a rate that is not positive is ignored.
  int outputRate() const { return outputRate_; }
  void setOutputRate(int hz);

  // Matches the voices to the sources playing now; once a frame.
  void update(Runtime& runtime, Vec3 listener);
  // The next `frames` frames of `channels` interleaved samples in -1..1, every channel alike.
  void mix(float* out, int frames, int channels);

  // Voices sounding now, for tests.
  int activeVoices() const;

 private:
  static constexpr int kMaxVoices = 48;

  struct Voice {
    Handle source;
    SoundKind kind = SoundKind::Beep;
    double position = 0;  // in samples of the generated sound
    float gain = 0;
    float step = 1;  // samples of the generated sound per output sample
    bool loop = false;
    bool active = false;
    bool seen = false;  // still playing at the last update
  };

  int outputRate_;
  std::vector<std::vector<float>> sounds_;  // by SoundKind
  std::array<Voice, kMaxVoices> voices_{};
  std::vector<AudioSource*> playing_;  // reused every update
};

}  // namespace gw::client
