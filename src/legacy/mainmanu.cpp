/*
 * Drives the legacy menu from its buttons and sliders. Volumes, input mode and reached levels live
 * in the preferences, while the chosen level and the sound switch are statics that outlast the
 * scene. On start the sliders, the audio and the lock markers are brought in line with the stored
 * values. A level button then sets the level, shows the loading panel and starts a sequence that
 * loads the level scene after a wait.
 */
#include "legacy/mainmanu.h"

#include "legacy/legacy_keys.h"
#include "legacy/legacy_scene.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/services/device.h"
#include "platform/ui/slider.h"

namespace {

// In seconds. The text in describe quotes the same 2 s, so the two change together.
constexpr double kLoadingWait = 2.0;

gw::Runtime& rt() {
  return gw::Runtime::current();
}
gw::Ads& ads() {
  return rt().service<gw::Ads>();
}

}  // namespace

void Mainmanu::describe(gw::ClassBuilder<Mainmanu>& c) {
  c.doc(
       "The legacy menu: a level button stores the level index and loads the legacy level "
       "scene behind a loading panel; also the input-mode buttons, the music and sound sliders, "
       "the sound switch for the level scene, quit and an external link.")
      .modes("the legacy menu scene (Mainmanu) only")
      .player("none in this scene")
      .ends(
          "with the legacy level scene (Gameplay) loading 2 s after a level button; yes quits "
          "the app");
  c.field("loadingpanel", &Mainmanu::loadingpanel, gw::kRequired, "shown once a level is chosen");
  c.field("levelpanel", &Mainmanu::levelpanel, gw::when("never: the menu does not read it"),
          "the level selection panel, kept for the scene");
  c.field("manupanel", &Mainmanu::manupanel, gw::when("never: the menu does not read it"),
          "the main panel, kept for the scene");
  c.field("locklevels", &Mainmanu::locklevels, gw::kRequired,
          "lock markers by level index, shown at start for levels not reached yet (no "
          "\"lockN\"); the buttons stay playable");
  c.field("musicSlider", &Mainmanu::musicSlider, gw::kRequired,
          "music volume: shows stored \"Music\" (1 when none) and stores it when moved");
  c.field("soundSlider", &Mainmanu::soundSlider, gw::kRequired,
          "master volume: shows stored \"Sound\" (1 when none) and stores it when moved");
  c.field("musicSound", &Mainmanu::musicSound, gw::kRequired,
          "the menu music, at the music slider's volume");
  c.op("LevelFunction1", &Mainmanu::LevelFunction1);
  c.op("btncontrol", &Mainmanu::btncontrol);
  c.op("steeringcntrl", &Mainmanu::steeringcntrl);
  c.op("tiltcontrol", &Mainmanu::tiltcontrol);
  c.op("MusicSetting", &Mainmanu::MusicSetting);
  c.op("SoundSetting", &Mainmanu::SoundSetting);
  c.op("sound0on", &Mainmanu::sound0on);
  c.op("sound0off", &Mainmanu::sound0off);
  c.op("Quit", &Mainmanu::Quit);
  c.op("NO", &Mainmanu::NO);
  c.op("yes", &Mainmanu::yes);
  c.op("links", &Mainmanu::links);
  c.op("UpdateVolume", &Mainmanu::UpdateVolume);
  c.sequence("loadingcall", &Mainmanu::loadingcall);
}
GW_REGISTER(Mainmanu)

void Mainmanu::start() {
  rt().clock().setTimeScale(1);
  instance = this;
  UpdateVolume();
  showReachedLevels();
}

// The preferences are the source here: stored value to slider, then slider to audio. A slider
// position not yet stored is overwritten.
void Mainmanu::UpdateVolume() {
  // Showing the stored value is not a move of the slider: it must not store it again.
  musicSlider->setValueWithoutNotify(rt().prefs().getFloat(legacy::kMusicKey, 1.0f));
  musicSound->setVolume(musicSlider->value());
  soundSlider->setValueWithoutNotify(rt().prefs().getFloat(legacy::kSoundKey, 1.0f));
  rt().service<gw::Audio>().setMasterVolume(soundSlider->value());
}

// levelno is the hand-over to the level scene, so it is set before the sequence that loads that
// scene. The sequence is started by the name registered in describe; the two strings must match.
void Mainmanu::LevelFunction1(int32_t LevelName) {
  levelno = LevelName;
  loadingpanel->setActive(true);
  startSequence("loadingcall");
}

gw::Task Mainmanu::loadingcall() {
  // Ads are optional: without them the wait and the load go ahead just the same.
  if (ads().available()) {
    ads().showInterstitial();
    ads().showBottomLeftRectangle();
  }
  co_await gw::wait(kLoadingWait);

  rt().scenes().loadScene("Gameplay");
}

void Mainmanu::btncontrol() {
  setControl(0);
}
void Mainmanu::steeringcntrl() {
  setControl(1);
}
void Mainmanu::tiltcontrol() {
  setControl(2);
}

// Precondition: control is 0, 1 or 2, as the three callers pass, because the optional is
// dereferenced without a test. Tilt passes 2, which applies Gyro and stores 2.
void Mainmanu::setControl(int32_t control) {
  legacy::applyInputMode(*legacy::inputModeNamed(control));
  rt().prefs().setInt(legacy::kControlKey, control);
}

// Stores before refreshing: UpdateVolume reads the preference back into the slider, so the reverse
// order would undo the move.
void Mainmanu::MusicSetting() {
  rt().prefs().setFloat(legacy::kMusicKey, musicSlider->value());
  UpdateVolume();
}

// Same order as MusicSetting, for the same reason; the refresh sets both volumes again.
void Mainmanu::SoundSetting() {
  rt().prefs().setFloat(legacy::kSoundKey, soundSlider->value());
  UpdateVolume();
}

void Mainmanu::sound0on() {
  soundoon = true;
}
void Mainmanu::sound0off() {
  soundoon = false;
}

// Does not end the app; that is left to yes().
void Mainmanu::Quit() {
  if (ads().available()) ads().showBottomLeftRectangle();
}

void Mainmanu::NO() {
  if (ads().available()) ads().hideBottomLeftBanner();
}

void Mainmanu::yes() {
  rt().service<gw::Device>().quit();
}

void Mainmanu::links(const std::string& link) {
  // The device opens http and https links only, without a shell, and logs a refused one.
  rt().service<gw::Device>().openUrl(link);
}

void Mainmanu::showReachedLevels() {
  // Level 0 is always reached; level N once "lockN" is stored. The buttons stay playable: the
  // markers only say how far the player has come.
  for (std::size_t i = 0; i < locklevels.size(); ++i) {
    const auto n = static_cast<int32_t>(i);
    // Marker i looks up the key that completing level i - 1 writes: for i = 3, lockKeyAfter(2)
    // gives "lock3". The n == 0 test short-circuits, so level 0 never looks up the empty key that
    // lockKeyAfter(-1) returns.
    const bool reached = n == 0 || rt().prefs().getInt(legacy::lockKeyAfter(n - 1), 0) == 1;
    locklevels[i]->setActive(!reached);
  }
}
