// AudioSystem: a music and a sound slider that, once a control has made one of them live, store
// its value every frame and apply it to their audio source. Reads the stored volumes at start
// only when an AudioSystem has stored them before.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class AudioSource;
class Slider;
}  // namespace gw

class AudioSystem : public gw::Component {
 public:
  float volumessss = 0;
  gw::Ref<gw::Slider> Music;
  gw::Ref<gw::Slider> Sound;
  gw::Ref<gw::AudioSource> MusicClip;
  gw::Ref<gw::AudioSource> SoundClip;
  // 1 the music slider is live, 2 the sound slider, any other value none.
  int32_t S = 0;
  static inline bool tractorsound = false;

  static void describe(gw::ClassBuilder<AudioSystem>& c);
  void start() override;
  void update() override;

  void Button(int32_t i);
};
