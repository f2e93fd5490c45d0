#include "missions/check_points.h"

#include "level/game_master.h"
#include "platform/media/audio_source.h"
#include "zones/mission_zone.h"

void CheckPoints::describe(gw::ClassBuilder<CheckPoints>& c) {
  c.field("nextCp", &CheckPoints::nextCp, gw::kRequired);
  c.field("end", &CheckPoints::end);
}
GW_REGISTER(CheckPoints)

void CheckPoints::onTriggerEnter(gw::Collider& other) {
  if (!mission::tagFilter(other, "Player")) return;
  if (!end) mission::armNextStep(*nextCp);
  GameMaster::instance->cpSound->play();
  // Taking the checkpoint away also removes its zone, so it fires once.
  mission::retireFinished(gameObject());
}
