/*
 * Replaces the parked vehicle with the unloading cut-scene at once, waits, and then picks the
 * ending by the selected level index. An accepted entry leads to one completeLevel() call; the
 * index decides only the extra wait and whether the cut-scene's sound is switched off first.
 */
#include "missions/wood_animation_trigger.h"

#include "level/game_master.h"
#include "platform/media/audio_source.h"

namespace {
constexpr int32_t kLevelWithLongerEnding = 7;
constexpr int32_t kLevelWithSilencedEnding = 8;
constexpr double kAnimationWait = 10.0;
constexpr double kLongerEndingWait = 4.0;
}  // namespace

void WoodAnimationTrigger::describe(gw::ClassBuilder<WoodAnimationTrigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "The wood unloading ending (tag Player): the vehicle gives way to the unloading "
       "cut-scene under the zone's end camera.")
      .modes("every mode; made for tunnel levels")
      .player("parking stop (drag 10, engine killed, driving controls hidden), then deactivated")
      .ends(
          "LevelComplete 10 s after entry; level index 7: 14 s; levels 7 and 8 disable the "
          "cut-scene's AudioSource first");
  c.field("woodAnimation", &WoodAnimationTrigger::woodAnimation, gw::kRequired,
          "the unloading cut-scene; levels 7 and 8: its AudioSource is disabled at the end");
  c.needs({"AudioSource"});
  c.field("endCamera", &WoodAnimationTrigger::endCamera, gw::kRequired,
          "the camera shown in place of the chase camera");
}
GW_REGISTER(WoodAnimationTrigger)

gw::Task WoodAnimationTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::finalTaskReached();
  mission::parkingStop(level::player());
  level::player().setActive(false);
  woodAnimation->setActive(true);
  mission::showScriptedCamera(*endCamera);
  co_await gw::wait(kAnimationWait);

  const int32_t levelIndex = GameMaster::instance->selectedLevel;
  // Index 7 completes after 10 + 4 = 14 s, with the sound left on through the extra 4 s. The
  // co_return keeps this path from reaching the second completeLevel() below.
  if (levelIndex == kLevelWithLongerEnding) {
    co_await gw::wait(kLongerEndingWait);

    woodAnimation->require<gw::AudioSource>().setEnabled(false);
    mission::completeLevel();
    co_return;
  }
  // Index 8 switches the sound off and completes at 10 s. Other indexes leave the AudioSource
  // alone, so only levels 7 and 8 need one on woodAnimation.
  if (levelIndex == kLevelWithSilencedEnding) {
    woodAnimation->require<gw::AudioSource>().setEnabled(false);
  }
  mission::completeLevel();
}
