/*
 * Links checkpoints into a chain in which each one passed arms its successor and then removes
 * itself.
 */
#include "missions/check_points.h"

#include "level/game_master.h"
#include "platform/media/audio_source.h"
#include "zones/mission_zone.h"

void CheckPoints::describe(gw::ClassBuilder<CheckPoints>& c) {
  c.comparesTag("Player");
  c.doc(
       "A checkpoint (tag Player): plays GameMaster's checkpoint sound, arms the next checkpoint "
       "and takes itself away.")
      .modes("every mode")
      .player("untouched")
      .ends("at once; the last checkpoint (end) arms nothing");
  c.field("nextCp", &CheckPoints::nextCp, gw::when("end is false"), "the checkpoint armed next");
  c.field("end", &CheckPoints::end, "true on the last checkpoint of the chain");
}
GW_REGISTER(CheckPoints)

void CheckPoints::onTriggerEnter(gw::Collider& other) {
  if (!mission::tagFilter(other, "Player")) return;
  // The last checkpoint never reads nextCp, so it may be left unset there. On the others it must
  // be set, because it is dereferenced before the sound and the removal.
  if (!end) mission::armNextStep(*nextCp);
  GameMaster::instance->cpSound->play();
  // Taking the checkpoint away also removes its zone, so it fires once.
  mission::retireFinished(gameObject());
}
