/*
 * Ends a snow level when the machine's bucket enters the zone, with the level's completion placed
 * between two waits. Sound is a separate sequence that Entry does not start; both work on
 * level::player().
 */
#include "missions/finish_snow_lvl.h"

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "state/level_info.h"

namespace {
constexpr double kEndCameraAfterCompleteWait = 3.0;
constexpr double kSoundWait = 3.0;
}  // namespace

void FinishSnowLvl::describe(gw::ClassBuilder<FinishSnowLvl>& c) {
  // The scene finds the sequence by this string, so changing it breaks any start by name.
  c.sequence("Sound", &FinishSnowLvl::Sound);
}
GW_REGISTER(FinishSnowLvl)

gw::Task FinishSnowLvl::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Bucket")) co_return;
  mission::disableOwnCollider(*this);
  gw::GameObject& machine = level::player();
  level::setDrag(machine, mission::kParkingDrag);
  level::rccCanvas().setActive(false);
  gw::Animator& animator = machine.require<gw::Animator>();
  // Both bools are written, so a "down" left true by earlier work cannot compete with "up".
  animator.setBool("up", true);
  animator.setBool("down", false);
  const LevelInfos& record = level::snowRecord();
  co_await mission::levelFinish(record);

  mission::completeLevel();
  co_await gw::wait(kEndCameraAfterCompleteWait);

  // The end camera stays on through completion and goes off kEndCameraAfterCompleteWait later.
  record.endCamera->setActive(false);
}

gw::Task FinishSnowLvl::Sound() {
  level::player().require<gw::AudioSource>().setEnabled(true);
  co_await gw::wait(kSoundWait);

  level::player().require<gw::AudioSource>().setEnabled(false);
}
