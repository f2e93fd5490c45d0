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
  c.field("woodAnimation", &WoodAnimationTrigger::woodAnimation, gw::kRequired);
  c.field("endCamera", &WoodAnimationTrigger::endCamera, gw::kRequired);
}
GW_REGISTER(WoodAnimationTrigger)

gw::Task WoodAnimationTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::parkingStop(level::player());
  level::player().setActive(false);
  woodAnimation->setActive(true);
  mission::showScriptedCamera(*endCamera);
  co_await mission::levelFinish(kAnimationWait);

  const int32_t levelIndex = GameMaster::instance->selectedLevel;
  if (levelIndex == kLevelWithLongerEnding) {
    co_await gw::wait(kLongerEndingWait);

    woodAnimation->require<gw::AudioSource>().setEnabled(false);
    mission::completeLevel();
    co_return;
  }
  if (levelIndex == kLevelWithSilencedEnding) {
    woodAnimation->require<gw::AudioSource>().setEnabled(false);
  }
  mission::completeLevel();
}
