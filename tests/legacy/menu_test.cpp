/*
 * Plays the menu, the level scene's start, the level-lock marker and the two audio-settings
 * components inside a running scene, and checks what reaches the preferences, the platform
 * services and the scene's objects. Each test calls startMenu() first and builds on that scene.
 * Preferences carry choices from one load to the next, so tests that check stored values load
 * scene 0 again or add a fresh component. The level number and the sound choice instead travel in
 * statics of Mainmanu, which outlive a scene change.
 */
#include <gtest/gtest.h>

#include <string>

#include "legacy/audio_system.h"
#include "legacy/audio_system_set.h"
#include "legacy/legacy_fixture.h"
#include "legacy/levellock.h"
#include "platform/log.h"
#include "platform/media/audio.h"
#include "platform/services/ads.h"
#include "platform/vehicles/vehicles.h"

namespace {

using legacy::test::LegacyTest;

class LegacyMenu : public LegacyTest {};

TEST_F(LegacyMenu, FirstLaunchShowsBothSlidersAtFullVolume) {
  startMenu();
  rt().frame();
  EXPECT_FLOAT_EQ(menu_.music->value(), 1);
  EXPECT_FLOAT_EQ(menu_.sound->value(), 1);
  EXPECT_FLOAT_EQ(menu_.musicSound->volume(), 1);
  EXPECT_FLOAT_EQ(rt().service<gw::Audio>().masterVolume(), 1);
  // Showing the stored values stores nothing.
  EXPECT_FALSE(prefs().hasKey("Music"));
  EXPECT_FALSE(prefs().hasKey("Sound"));
}

TEST_F(LegacyMenu, MovedSlidersAreStoredAndShownAtTheNextStart) {
  startMenu();
  rt().frame();
  // Names the handler by class and operation on the manager's object, so the sliders reach
  // MusicSetting and SoundSetting through their callbacks and not by a direct call.
  auto call = [&](const char* operation) {
    gw::Binding b;
    b.target = &menu_.manager->gameObject();
    b.className = "Mainmanu";
    b.operation = operation;
    return b;
  };
  menu_.music->setOnValueChanged(call("MusicSetting"));
  menu_.sound->setOnValueChanged(call("SoundSetting"));
  menu_.music->setValue(0);
  menu_.sound->setValue(0.25f);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_FLOAT_EQ(prefs().getFloat("Music", -1), 0);
  EXPECT_FLOAT_EQ(prefs().getFloat("Sound", -1), 0.25f);
  // Master volume follows the sound slider; the music slider's 0 doesn't reach it.
  EXPECT_FLOAT_EQ(rt().service<gw::Audio>().masterVolume(), 0.25f);
  // The menu alone never marks the volumes as an AudioSystem's.
  EXPECT_FALSE(prefs().hasKey("Music00"));

  // Starting the menu again must bring music back as 0, not as the first-launch value of 1.
  rt().scenes().loadNow(0);
  rt().frame();
  EXPECT_FLOAT_EQ(menu_.music->value(), 0);
  EXPECT_FLOAT_EQ(menu_.musicSound->volume(), 0);
  EXPECT_FLOAT_EQ(menu_.sound->value(), 0.25f);
}

TEST_F(LegacyMenu, ReachedLevelsLoseTheirLockMarker) {
  startMenu();
  // The menu has already started, so these keys show only after the reload below.
  prefs().setInt("lock1", 1);
  prefs().setInt("lock4", 1);
  rt().scenes().loadNow(0);
  rt().frame();
  for (int i = 0; i < 10; ++i) {
    // Level 0 is open without a key. Each key opens just its own level: lock4 leaves levels 2 and
    // 3 locked.
    const bool reached = i == 0 || i == 1 || i == 4;
    EXPECT_EQ(menu_.locks[static_cast<std::size_t>(i)]->activeSelf(), !reached) << i;
  }
}

// (ads available, calls expected while loading)
class LevelChoice : public LegacyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelChoice, LoadsTheLevelSceneTwoSecondsAfterTheLoadingScreen) {
  gw::RuntimeOptions options;
  options.adsAvailable = GetParam();
  startMenu(options);
  rt().frame();
  menu_.manager->LevelFunction1(3);
  EXPECT_EQ(Mainmanu::levelno, 3);
  EXPECT_TRUE(menu_.loading->activeSelf());
  // Read before another frame runs, so these calls come from LevelFunction1 itself.
  const auto& calls = rt().service<gw::Ads>().calls();
  if (GetParam()) {
    // Stops the test here on a wrong count, since the next lines index the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], gw::AdCall::ShowInterstitial);
    EXPECT_EQ(calls[1], gw::AdCall::ShowBottomLeftRectangle);
  } else {
    EXPECT_TRUE(calls.empty());
  }
  double took = runUntil([&] { return rt().scenes().activeBuildIndex() == 1; }, 3);
  // The tolerance is 0.025 s, one and a half frames at 60 a second.
  EXPECT_NEAR(took, 2, 1.5 / 60);
  // The level scene shows the level as players count: from 1.
  rt().frame();
  EXPECT_EQ(text("/levelno"), "4");
}

INSTANTIATE_TEST_SUITE_P(Ads, LevelChoice, ::testing::Bool());

// (button, mode applied, "control" stored)
struct InputModeButton {
  void (Mainmanu::*press)();
  gw::VehicleInputMode mode;
  int32_t stored;
};
// Modes and stored values differ from row to row, so a value left by the previous button can't
// satisfy the next check.
const InputModeButton kInputModeButtons[] = {
    {&Mainmanu::tiltcontrol, gw::VehicleInputMode::Gyro, 2},
    {&Mainmanu::steeringcntrl, gw::VehicleInputMode::SteeringWheel, 1},
    {&Mainmanu::btncontrol, gw::VehicleInputMode::TouchButtons, 0},
};

TEST_F(LegacyMenu, InputModeButtonsApplyTheModeAndStoreIt) {
  startMenu();
  rt().frame();
  Mainmanu& menu = *menu_.manager;
  for (const InputModeButton& b : kInputModeButtons) {
    (menu.*b.press)();
    EXPECT_EQ(rt().service<gw::Vehicles>().inputMode(), b.mode);
    EXPECT_EQ(prefs().getInt("control", -1), b.stored);
  }
}

TEST_F(LegacyMenu, QuitAsksWithTheBannerAndYesQuits) {
  startMenu();
  rt().frame();
  menu_.manager->Quit();
  EXPECT_TRUE(rt().service<gw::Ads>().bottomLeftRectangle());
  menu_.manager->NO();
  EXPECT_FALSE(rt().service<gw::Ads>().bottomLeftRectangle());
  // Checked before yes(), so that the request seen afterwards can only come from it.
  EXPECT_FALSE(rt().quitRequested());
  menu_.manager->yes();
  EXPECT_TRUE(rt().quitRequested());
}

TEST_F(LegacyMenu, LinksOpenOnlyWebAddresses) {
  startMenu();
  rt().frame();
  menu_.manager->links("https://example.com/games");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "open link: https://example.com/games"));
  const std::size_t errors = gw::Log::count(gw::LogLevel::Error);
  menu_.manager->links("file:///etc/passwd");
  // Begins like a web address and is still refused: the prefix alone doesn't decide. Together the
  // two refusals add two errors to the count taken above.
  menu_.manager->links("https://x; rm -rf ~");
  EXPECT_EQ(gw::Log::count(gw::LogLevel::Error), errors + 2);
}

TEST_F(LegacyMenu, SoundButtonsDecideWhetherTheLevelSoundPlays) {
  startMenu();
  rt().frame();
  menu_.manager->sound0off();
  menu_.manager->LevelFunction1(0);
  runUntil([&] { return rt().scenes().activeBuildIndex() == 1; }, 3);
  rt().frame();
  EXPECT_FALSE(shown("/soundclip"));
  // Sets the static directly, then loads the level again so that the new choice takes effect.
  Mainmanu::soundoon = true;
  rt().scenes().loadNow(1);
  rt().frame();
  EXPECT_TRUE(shown("/soundclip"));
}

// (level being played, key stored; "" for none)
class LevelLock : public LegacyTest,
                  public ::testing::WithParamInterface<std::pair<int32_t, const char*>> {};

TEST_P(LevelLock, StoresTheNextLevelsKeyWhenShown) {
  auto [level, key] = GetParam();
  startMenu();
  // Must be set before the marker is activated, because the key is derived from it: level 4 gives
  // "lock5".
  Mainmanu::levelno = level;
  gw::GameObject& marker = scene().createObject("Won");
  marker.setActive(false);
  marker.addComponent<levellock>();
  marker.setActive(true);
  for (int n = 1; n <= 9; ++n) {
    const std::string k = "lock" + std::to_string(n);
    // Looks at all nine keys, so storing an extra one fails as well as storing the wrong one.
    EXPECT_EQ(prefs().hasKey(k), k == key) << k;
  }
  if (*key) {
    EXPECT_EQ(prefs().getInt(key, 0), 1);
  }
}

// Covers the first, a middle and the last key. Level 9 is the last of the menu's ten and has no
// next level to open.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLock,
                         ::testing::Values(std::pair{0, "lock1"}, std::pair{4, "lock5"},
                                           std::pair{8, "lock9"}, std::pair{9, ""}));

class AudioSettings : public LegacyTest {
 protected:
  // Plain pointers to components that belong to the scene; they don't keep them alive.
  struct Rig {
    gw::Slider* music;
    gw::Slider* sound;
    gw::AudioSource* musicClip;
    gw::AudioSource* soundClip;
    AudioSystem* system;
  };
  Rig addAudioSystem() {
    gw::GameObject& o = scene().createObject("Audio");
    Rig r{&scene().createObject("M", &o).addComponent<gw::Slider>(),
          &scene().createObject("S", &o).addComponent<gw::Slider>(),
          &scene().createObject("MC", &o).addComponent<gw::AudioSource>(),
          &scene().createObject("SC", &o).addComponent<gw::AudioSource>(), nullptr};
    // Neither value equals the other or full volume, so a slider that gets overwritten is noticed.
    r.music->setValueWithoutNotify(0.7f);
    r.sound->setValueWithoutNotify(0.6f);
    // Keeps the new component inactive until its four references are set; otherwise it could start
    // with them unset.
    o.setActive(false);
    AudioSystem& a = o.addComponent<AudioSystem>();
    a.Music = r.music;
    a.Sound = r.sound;
    a.MusicClip = r.musicClip;
    a.SoundClip = r.soundClip;
    r.system = &a;
    o.setActive(true);
    return r;
  }
};

TEST_F(AudioSettings, StoresOnlyTheLiveSliderEveryFrame) {
  startMenu();
  prefs().setFloat("Music", 0.1f);  // the menu's, without "Music00"
  Rig r = addAudioSystem();
  rt().frame();
  EXPECT_FLOAT_EQ(r.music->value(), 0.7f);  // left as the scene sets it
  // No button has been pressed yet, so neither slider is live and 0.3 is not stored.
  r.music->setValueWithoutNotify(0.3f);
  rt().frame();
  EXPECT_FLOAT_EQ(prefs().getFloat("Music", -1), 0.1f);
  EXPECT_FALSE(prefs().hasKey("Music00"));

  // Makes the music slider live: its value now reaches the preferences and the clip, and "Music00"
  // marks it as stored here.
  r.system->Button(1);
  r.music->setValueWithoutNotify(0.4f);
  rt().frame();
  EXPECT_FLOAT_EQ(prefs().getFloat("Music", -1), 0.4f);
  EXPECT_FLOAT_EQ(prefs().getFloat("Music00", -1), 1);
  EXPECT_FLOAT_EQ(r.musicClip->volume(), 0.4f);
  EXPECT_FALSE(prefs().hasKey("Sound"));

  // Hands over to the sound slider. Music moves to 0 but its stored value stays 0.4.
  r.system->Button(2);
  r.sound->setValueWithoutNotify(0.2f);
  r.music->setValueWithoutNotify(0);
  rt().frame();
  EXPECT_FLOAT_EQ(prefs().getFloat("Sound", -1), 0.2f);
  EXPECT_FLOAT_EQ(r.soundClip->volume(), 0.2f);
  EXPECT_FLOAT_EQ(prefs().getFloat("Music", -1), 0.4f);
  // This flag follows the music slider even while sound is live: true at 0, false again at 0.5.
  EXPECT_TRUE(AudioSystem::tractorsound);
  r.music->setValueWithoutNotify(0.5f);
  rt().frame();
  EXPECT_FALSE(AudioSystem::tractorsound);

  // The next AudioSystem starts from what this one stored.
  Rig next = addAudioSystem();
  // The first system is still running with sound live at 0.2, so it only repeats the value the
  // second one reads. Music comes back as the stored 0.4, not the first slider's current 0.5.
  rt().frame();
  EXPECT_FLOAT_EQ(next.music->value(), 0.4f);
  EXPECT_FLOAT_EQ(next.sound->value(), 0.2f);
}

TEST_F(AudioSettings, AudioSystemSetAppliesOnlyVolumesAnAudioSystemStored) {
  startMenu();
  rt().frame();
  // Fills in the clips and the flag while the object is inactive, then runs a frame so that the
  // volumes are applied before the caller reads them.
  auto addSet = [&](bool gameplay) {
    gw::GameObject& o = scene().createObject("Set");
    o.setActive(false);
    AudioSystemSet& set = o.addComponent<AudioSystemSet>();
    set.MusicClip = &scene().createObject("MC", &o).addComponent<gw::AudioSource>();
    set.SoundClip = &scene().createObject("SC", &o).addComponent<gw::AudioSource>();
    set.Gameplay = gameplay;
    for (int i = 0; i < 3; ++i)
      set.SoundClipS.push_back(&scene().createObject("X", &o).addComponent<gw::AudioSource>());
    o.setActive(true);
    rt().frame();
    return &set;
  };
  // Without the "Music00" and "Sound00" markers these volumes are ignored and the clips stay at 1.
  prefs().setFloat("Music", 0.3f);
  prefs().setFloat("Sound", 0.2f);
  AudioSystemSet* untouched = addSet(true);
  EXPECT_FLOAT_EQ(untouched->MusicClip->volume(), 1);
  EXPECT_FLOAT_EQ(untouched->SoundClipS[2]->volume(), 1);

  prefs().setFloat("Music00", 1);
  prefs().setFloat("Sound00", 1);
  AudioSystemSet* level = addSet(true);
  EXPECT_FLOAT_EQ(level->MusicClip->volume(), 0.3f);
  EXPECT_FLOAT_EQ(level->SoundClip->volume(), 0.2f);
  // The extra clips take the music volume, 0.3, not the sound volume, 0.2.
  for (auto& s : level->SoundClipS)
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
  // With Gameplay off the extra clips are left at 1.
  AudioSystemSet* menu = addSet(false);
  EXPECT_FLOAT_EQ(menu->SoundClipS[0]->volume(), 1);
  // Volumes go to individual sources; the master stays as it was.
  EXPECT_FLOAT_EQ(rt().service<gw::Audio>().masterVolume(), 1);
}

}  // namespace
