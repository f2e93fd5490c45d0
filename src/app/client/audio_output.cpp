/*
 * Opens an SDL playback device and lets SDL pull sound from a mixer through a callback. The game's
 * calls use the same mixer, so update and activeVoices hold the device lock while they touch it. A
 * zero device_ means nothing is open, and those two then return early.
 */
#include "app/client/audio_output.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/client/sound_synth.h"
#include "platform/log.h"

namespace gw::client {

AudioOutput::AudioOutput() {
  if (openDevice()) {
    const char* driver = SDL_GetCurrentAudioDriver();
    silent_ = driver && std::strcmp(driver, "dummy") == 0;
    // SDL opens a device paused, so the callback starts only here, once openDevice has set the
    // channel count and output rate.
    SDL_PauseAudioDevice(device_, 0);
  }
}

AudioOutput::~AudioOutput() {
  // Closing stops the callback before mixer_ is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::openDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  auto tryOpen = [&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // With no format changes allowed, SDL converts for the hardware, so the callback gets the
    // float stereo asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device_ != 0;
  };
  // With no sound card at all, asking ALSA first only fills the terminal with its complaints.
  const bool noCard = !std::filesystem::exists("/dev/snd") && !std::getenv("PULSE_SERVER");
  if (noCard || !tryOpen()) {
    Log::info(noCard ? std::string("no sound device: the game runs silently")
                     : std::string("no sound device (") + SDL_GetError() +
                           "): the game runs silently");
    // SDL reads this hint when audio starts, hence the fresh tryOpen; it is reset so later starts
    // choose normally.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    bool ok = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
      Log::warning(std::string("even the silent audio driver failed: ") + SDL_GetError());
      return false;
    }
  }
  channels_ = have.channels;
  mixer_.setOutputRate(have.freq);
  return true;
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  // For example, 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
  int frames = bytes / static_cast<int>(sizeof(float)) / out->channels_;
  out->mixer_.mix(reinterpret_cast<float*>(stream), frames, out->channels_);
}

void AudioOutput::update(Runtime& runtime, Vec3 listener) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.update(runtime, listener);
  SDL_UnlockAudioDevice(device_);
}

int AudioOutput::activeVoices() {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  const int n = mixer_.activeVoices();
  SDL_UnlockAudioDevice(device_);
  return n;
}

}  // namespace gw::client
