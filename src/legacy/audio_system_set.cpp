#include "legacy/audio_system_set.h"

#include "legacy/legacy_keys.h"
#include "platform/media/audio_source.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"

namespace {
constexpr std::size_t kLevelMusicSources = 3;
}

void AudioSystemSet::describe(gw::ClassBuilder<AudioSystemSet>& c) {
  c.field("MusicClip", &AudioSystemSet::MusicClip, gw::kRequired);
  c.field("SoundClip", &AudioSystemSet::SoundClip, gw::kRequired);
  c.field("Gameplay", &AudioSystemSet::Gameplay);
  c.field("SoundClipS", &AudioSystemSet::SoundClipS);
}
GW_REGISTER(AudioSystemSet)

void AudioSystemSet::start() {
  const gw::Prefs& prefs = gw::Runtime::current().prefs();
  const bool musicStored = prefs.getFloat(legacy::kMusicStoredKey, 0) == 1;
  if (Gameplay && musicStored) {
    // A list shorter than three is a scene error: at() names no field, so say which.
    if (SoundClipS.size() < kLevelMusicSources)
      throw gw::SceneError("AudioSystemSet.SoundClipS needs three sources when Gameplay is set");
    for (std::size_t i = 0; i < kLevelMusicSources; ++i)
      SoundClipS[i]->setVolume(prefs.getFloat(legacy::kMusicKey, 0));
  }
  if (musicStored) MusicClip->setVolume(prefs.getFloat(legacy::kMusicKey, 0));
  if (prefs.getFloat(legacy::kSoundStoredKey, 0) == 1)
    SoundClip->setVolume(prefs.getFloat(legacy::kSoundKey, 0));
}
