/*
 * Carries volumes from the sliders to the prefs and the audio sources. Button picks the live
 * slider through S; from then on update copies that slider's value each frame to the prefs and to
 * its source, and sets a marker key beside it. start reads the markers to decide whether to
 * restore the sliders; it only positions them, so no source gets a volume here until Button is
 * called.
 */
#include "legacy/audio_system.h"

#include "legacy/legacy_keys.h"
#include "platform/media/audio_source.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/ui/slider.h"

namespace {
constexpr int32_t kMusicLive = 1;
constexpr int32_t kSoundLive = 2;
}  // namespace

void AudioSystem::describe(gw::ClassBuilder<AudioSystem>& c) {
  c.doc(
       "Music and sound sliders that store their volumes: the slider made live by Button is "
       "stored every frame and given to its audio source.")
      .modes("the legacy scenes (Mainmanu, Gameplay) only")
      .player("none")
      .ends("nothing: it runs while its scene does");
  c.field("volumessss", &AudioSystem::volumessss, gw::kCodeOwned,
          "the value last taken from the live slider");
  c.field("Music", &AudioSystem::Music, gw::kRequired,
          "music volume slider: shows stored \"Music\" at start once \"Music00\" is 1");
  c.field("Sound", &AudioSystem::Sound, gw::kRequired,
          "sound volume slider: shows stored \"Sound\" at start once \"Sound00\" is 1");
  c.field("MusicClip", &AudioSystem::MusicClip, gw::kRequired,
          "gets the music slider's value every frame while S is 1");
  c.field("SoundClip", &AudioSystem::SoundClip, gw::kRequired,
          "gets the sound slider's value every frame while S is 2");
  c.field("S", &AudioSystem::S, gw::kCodeOwned,
          "the live slider, set by Button: 1 music, 2 sound, other values none");
  c.op("Button", &AudioSystem::Button);
}
GW_REGISTER(AudioSystem)

void AudioSystem::start() {
  gw::Prefs& prefs = gw::Runtime::current().prefs();
  tractorsound = false;
  // The marker tells a stored volume of 0 from one never stored, since both would read as 0;
  // without it a first run would pull the slider down to 0.
  if (prefs.getFloat(legacy::kMusicStoredKey, 0) == 1)
    Music->setValueWithoutNotify(prefs.getFloat(legacy::kMusicKey, 0));
  if (prefs.getFloat(legacy::kSoundStoredKey, 0) == 1)
    Sound->setValueWithoutNotify(prefs.getFloat(legacy::kSoundKey, 0));
}

void AudioSystem::update() {
  gw::Prefs& prefs = gw::Runtime::current().prefs();
  if (S == kMusicLive) {
    volumessss = Music->value();
    prefs.setFloat(legacy::kMusicKey, volumessss);
    prefs.setFloat(legacy::kMusicStoredKey, 1.0f);
    MusicClip->setVolume(volumessss);
  }
  if (S == kSoundLive) {
    volumessss = Sound->value();
    prefs.setFloat(legacy::kSoundKey, volumessss);
    prefs.setFloat(legacy::kSoundStoredKey, 1.0f);
    SoundClip->setVolume(volumessss);
  }
  // Follows the music slider whichever slider is live. The flag is static, so it is shared by all
  // instances; a value below 0 would leave it as it was.
  if (Music->value() == 0) {
    tractorsound = true;
  } else if (Music->value() > 0) {
    tractorsound = false;
  }
}

void AudioSystem::Button(int32_t i) {
  // S keeps its value until the next call, so the per-frame storing goes on until then; Button(0)
  // ends it for both sliders.
  S = i;
}
