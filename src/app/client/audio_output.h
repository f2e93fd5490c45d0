// AudioOutput: the SDL audio device, fed by the shared mixer (sound_mixer.h) on SDL's audio
// thread. With no sound device it opens SDL's dummy driver, so the game runs silently instead of
// failing.
#pragma once

#include <SDL.h>

#include "app/client/sound_mixer.h"
#include "platform/math.h"
#include "platform/runtime.h"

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
  static void callback(void* self, Uint8* stream, int bytes);
  bool openDevice();

  SDL_AudioDeviceID device_ = 0;
  bool silent_ = true;
  int channels_ = 2;
  SoundMixer mixer_;
};

}  // namespace gw::client
