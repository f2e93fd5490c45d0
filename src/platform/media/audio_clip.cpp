/*
 * Makes a clip's kind of sound and its length available to reflection, and registers the class.
 */
#include "platform/media/audio_clip.h"

namespace gw {

void AudioClip::describe(ClassBuilder<AudioClip>& c) {
  c.doc("A sound asset: what it sounds like in the client, and how long it plays.");
  c.field("sound", &AudioClip::sound_, "the kind of sound the client makes");
  c.field("length", &AudioClip::length_, "seconds a play lasts");
}

GW_REGISTER(AudioClip)

}  // namespace gw
