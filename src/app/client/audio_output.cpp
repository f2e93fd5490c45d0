/*
 * Turns the runtime's playing audio sources into one mixed float stream for SDL. Two threads meet
 * here: update() runs on the game's side and matches voices to sources, while SDL calls callback()
 * on its audio thread, where mix() adds up the active voices. The voices are shared, so code
 * outside the callback touches them with the device locked; the generated sounds are made before
 * the device opens and do not change afterwards.
 */
#include "app/client/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/client/sound_synth.h"
#include "platform/log.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/object.h"

namespace gw::client {
namespace {

// Full volume within this many metres of the listener, then fading.
constexpr float kNearDistance = 8;
constexpr float kFadeDistance = 25;

// The gain is 1 up to 8 metres, a half at 33, where the distance beyond the near zone equals
// kFadeDistance, and a third at 58.
float distanceGain(float metres) {
  return 1.f / (1.f + std::max(0.f, metres - kNearDistance) / kFadeDistance);
}

}  // namespace

AudioOutput::AudioOutput() {
  for (int k = 0; k < kSoundKindCount; ++k)
    sounds_.push_back(synthesize(static_cast<SoundKind>(k)));
  playing_.reserve(kMaxVoices);
  if (openDevice()) {
    const char* driver = SDL_GetCurrentAudioDriver();
    silent_ = driver && std::strcmp(driver, "dummy") == 0;
    SDL_PauseAudioDevice(device_, 0);
  }
}

AudioOutput::~AudioOutput() {
  // Closing the device ends the callback, which reads members of this object, before they are
  // destroyed.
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
    // With no changes allowed, SDL converts to the device's own format itself, and the callback
    // gets the float samples asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL picks its driver when the audio subsystem starts, so a failed try shuts it down;
    // otherwise the dummy hint below would come too late.
    if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device_ != 0;
  };
  // With no sound card at all, asking ALSA first only fills the terminal with its complaints.
  const bool noCard = !std::filesystem::exists("/dev/snd") && !std::getenv("PULSE_SERVER");
  if (noCard || !tryOpen()) {
    Log::info(noCard ? std::string("no sound device: the game runs silently")
                     : std::string("no sound device (") + SDL_GetError() +
                           "): the game runs silently");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    bool ok = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
      Log::warning(std::string("even the silent audio driver failed: ") + SDL_GetError());
      return false;
    }
  }
  channels_ = have.channels;
  return true;
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  int frames = bytes / static_cast<int>(sizeof(float)) / out->channels_;
  out->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::mix(float* out, int frames) {
  // SDL2 does not clear the buffer, and the voices below are added to what it holds.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.f);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const std::vector<float>& s = sounds_[static_cast<std::size_t>(v.kind)];
    const double length = static_cast<double>(s.size());
    for (int f = 0; f < frames && v.active; ++f) {
      if (v.position >= length) {
        // An empty sound stops here even when looping, which keeps fmod and the sample lookup away
        // from a length of zero.
        if (!v.loop || length == 0) {
          v.active = false;
          break;
        }
        // Keeps the fraction past the end: position 1000.5 in a loop of 1000 samples goes on at
        // 0.5.
        v.position = std::fmod(v.position, length);
      }
      float sample = s[static_cast<std::size_t>(v.position)] * v.gain;
      for (int c = 0; c < channels_; ++c)
        out[f * channels_ + c] += sample;
      v.position += v.step;
    }
  }
  // Summed voices can pass full scale: 0.7 and 0.6 make 1.3, which is cut to 1.
  for (int i = 0; i < frames * channels_; ++i)
    out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioOutput::update(Runtime& runtime, Vec3 listener) {
  if (!device_) return;
  Audio& audio = runtime.service<Audio>();
  audio.playingSources(playing_);
  if (Transform* t = audio.listener()) listener = t->position();
  const float master = audio.masterVolume();

  SDL_LockAudioDevice(device_);
  for (Voice& v : voices_)
    v.seen = false;
  for (AudioSource* src : playing_) {
    AudioClip* clip = src->clip();
    if (!clip) continue;
    Handle h = src->handle();
    Voice* voice = nullptr;
    Voice* free = nullptr;
    for (Voice& v : voices_) {
      // The kind must match too: a source given a clip of another kind gets a new voice, and its
      // old one, left unseen, stops in the sweep below.
      if (v.active && v.source == h && v.kind == clip->sound()) voice = &v;
      if (!v.active && !free) free = &v;
    }
    if (!voice) {
      const double length =
          static_cast<double>(sounds_[static_cast<std::size_t>(clip->sound())].size());
      // Joins at the source's own time, so a sound that had to wait for a voice starts partway in
      // rather than late.
      double position = src->time() * kSampleRate;
      // A clip longer than its generated sound stays quiet once the sound has ended.
      if (!src->loop() && position >= length) continue;
      if (!free) continue;  // every voice is busy: the newest sounds wait
      voice = free;
      voice->source = h;
      voice->kind = clip->sound();
      voice->position = length > 0 ? std::fmod(position, length) : 0;
      voice->active = true;
    }
    float d = distance(src->gameObject().transform().position(), listener);
    voice->gain = src->volume() * master * distanceGain(d);
    voice->step = src->pitch();
    voice->loop = src->loop();
    voice->seen = true;
  }
  for (Voice& v : voices_) {
    if (!v.seen) v.active = false;
  }
  SDL_UnlockAudioDevice(device_);
}

int AudioOutput::activeVoices() {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  int n = 0;
  for (const Voice& v : voices_)
    n += v.active ? 1 : 0;
  SDL_UnlockAudioDevice(device_);
  return n;
}

}  // namespace gw::client
