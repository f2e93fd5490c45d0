// AudioOutput: the SDL audio device and a small mixer that sounds the runtime's playing audio
// sources with the generated sounds, their volume, pitch and loop, the master volume and a gentle
// fall-off with distance from the listener. With no sound device it opens SDL's dummy driver, so
// the game runs silently instead of failing.
#pragma once

#include <SDL.h>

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

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // False when no device, not even the dummy one, could be opened.
  bool open() const { return device_ != 0; }
  // True on the dummy driver: nothing is heard.
  bool silent() const { return silent_; }

  // Matches the voices to the sources playing now; once a frame, on the main thread.
  void update(Runtime& runtime, Vec3 listener);

  // Voices sounding now, for tests.
  int activeVoices();

 private:
  static constexpr int kMaxVoices = 48;

  struct Voice {
    Handle source;
    SoundKind kind = SoundKind::Beep;
    double position = 0;  // in samples
    float gain = 0;
    float step = 1;  // samples per output sample
    bool loop = false;
    bool active = false;
    bool seen = false;  // still playing at the last update
  };

  static void callback(void* self, Uint8* stream, int bytes);
  void mix(float* out, int frames);
  bool openDevice();

  SDL_AudioDeviceID device_ = 0;
  bool silent_ = true;
  int channels_ = 2;
  std::vector<std::vector<float>> sounds_;  // by SoundKind
  std::array<Voice, kMaxVoices> voices_{};
  std::vector<AudioSource*> playing_;  // reused every update
};

}  // namespace gw::client
