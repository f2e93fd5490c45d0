// AudioSystemSet: applies the volumes an AudioSystem stored to a scene's audio sources at start;
// a level scene also gives the music volume to its three further music sources.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class AudioSource;
}

class AudioSystemSet : public gw::Component {
 public:
  gw::Ref<gw::AudioSource> MusicClip;
  gw::Ref<gw::AudioSource> SoundClip;
  bool Gameplay = false;
  std::vector<gw::Ref<gw::AudioSource>> SoundClipS;

  static void describe(gw::ClassBuilder<AudioSystemSet>& c);
  void start() override;
};
