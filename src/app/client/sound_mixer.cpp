#include "app/client/sound_mixer.h"

#include <algorithm>
#include <cmath>

#include "app/client/sound_synth.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/object.h"

namespace gw::client {
namespace {

// Full volume within this many metres of the listener, then fading.
constexpr float kNearDistance = 8;
constexpr float kFadeDistance = 25;

float distanceGain(float metres) {
  return 1.f / (1.f + std::max(0.f, metres - kNearDistance) / kFadeDistance);
}

}  // namespace

SoundMixer::SoundMixer() : outputRate_(kSampleRate) {
  for (int k = 0; k < kSoundKindCount; ++k)
    sounds_.push_back(synthesize(static_cast<SoundKind>(k)));
  playing_.reserve(kMaxVoices);
}

void SoundMixer::setOutputRate(int hz) {
  if (hz > 0) outputRate_ = hz;
}

void SoundMixer::mix(float* out, int frames, int channels) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.f);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const std::vector<float>& s = sounds_[static_cast<std::size_t>(v.kind)];
    const double length = static_cast<double>(s.size());
    for (int f = 0; f < frames && v.active; ++f) {
      if (v.position >= length) {
        if (!v.loop || length == 0) {
          v.active = false;
          break;
        }
        v.position = std::fmod(v.position, length);
      }
      float sample = s[static_cast<std::size_t>(v.position)] * v.gain;
      for (int c = 0; c < channels; ++c)
        out[f * channels + c] += sample;
      v.position += v.step;
    }
  }
  for (int i = 0; i < frames * channels; ++i)
    out[i] = std::clamp(out[i], -1.f, 1.f);
}

void SoundMixer::update(Runtime& runtime, Vec3 listener) {
  Audio& audio = runtime.service<Audio>();
  audio.playingSources(playing_);
  if (Transform* t = audio.listener()) listener = t->position();
  const float master = audio.masterVolume();
  // The generated sounds keep their own rate: an output at another rate steps through them
  // faster or slower, so that each lasts as long and sounds as high.
  const float rateStep = static_cast<float>(kSampleRate) / static_cast<float>(outputRate_);

  for (Voice& v : voices_)
    v.seen = false;
  for (AudioSource* src : playing_) {
    AudioClip* clip = src->clip();
    if (!clip) continue;
    Handle h = src->handle();
    Voice* voice = nullptr;
    Voice* free = nullptr;
    for (Voice& v : voices_) {
      if (v.active && v.source == h && v.kind == clip->sound()) voice = &v;
      if (!v.active && !free) free = &v;
    }
    if (!voice) {
      const double length =
          static_cast<double>(sounds_[static_cast<std::size_t>(clip->sound())].size());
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
    voice->step = src->pitch() * rateStep;
    voice->loop = src->loop();
    voice->seen = true;
  }
  for (Voice& v : voices_) {
    if (!v.seen) v.active = false;
  }
}

int SoundMixer::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_)
    n += v.active ? 1 : 0;
  return n;
}

}  // namespace gw::client
