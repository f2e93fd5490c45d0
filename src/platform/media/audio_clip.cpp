/*
 * Binds a clip's sound kind and length to field names.
 */
#include "platform/media/audio_clip.h"

namespace gw {

void AudioClip::describe(ClassBuilder<AudioClip>& c) {
  c.field("sound", &AudioClip::sound_);
  c.field("length", &AudioClip::length_);
}

GW_REGISTER(AudioClip)

}  // namespace gw
