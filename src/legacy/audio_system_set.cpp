/*
 * Copies stored volumes from the prefs to audio sources once, at start, and writes nothing back.
 * Music and sound each have a marker key; where it is not 1, the sources keep the volume they had.
 * A volume stored later in the scene does not reach them through this class.
 */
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
  c.doc(
       "Gives audio sources the volumes an AudioSystem stored, once at start; the master "
       "volume is left alone.")
      .modes("the legacy scenes (Mainmanu, Gameplay) only")
      .player("none")
      .ends("nothing: its work is done at start");
  c.field("MusicClip", &AudioSystemSet::MusicClip, gw::kRequired,
          "gets stored \"Music\" when \"Music00\" is 1");
  c.field("SoundClip", &AudioSystemSet::SoundClip, gw::kRequired,
          "gets stored \"Sound\" when \"Sound00\" is 1");
  c.field("Gameplay", &AudioSystemSet::Gameplay,
          "whether SoundClipS holds the level scene's three further music sources");
  c.field("SoundClipS", &AudioSystemSet::SoundClipS,
          gw::when("Gameplay is true and \"Music00\" is 1"),
          "further music sources: entries 0 to 2 get stored \"Music\"; at least three when "
          "Gameplay is true");
}
GW_REGISTER(AudioSystemSet)

void AudioSystemSet::start() {
  const gw::Prefs& prefs = gw::Runtime::current().prefs();
  const bool musicStored = prefs.getFloat(legacy::kMusicStoredKey, 0) == 1;
  // The length is checked before any volume is set, so a short list stops start with no source
  // changed. Without a stored music volume the list is not looked at, whatever its length.
  if (Gameplay && musicStored) {
    // A list shorter than three is a scene error: at() names no field, so say which.
    if (SoundClipS.size() < kLevelMusicSources)
      throw gw::SceneError("AudioSystemSet.SoundClipS needs three sources when Gameplay is set");
    // Runs to the fixed count, not the list's size: of five entries, 0 to 2 get the volume and 3
    // and 4 keep theirs.
    for (std::size_t i = 0; i < kLevelMusicSources; ++i)
      SoundClipS[i]->setVolume(prefs.getFloat(legacy::kMusicKey, 0));
  }
  if (musicStored) MusicClip->setVolume(prefs.getFloat(legacy::kMusicKey, 0));
  if (prefs.getFloat(legacy::kSoundStoredKey, 0) == 1)
    SoundClip->setVolume(prefs.getFloat(legacy::kSoundKey, 0));
}
