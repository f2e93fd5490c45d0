/*
 * Passes the player along a chain of checkpoints, each holding a link to the next. An entry by a
 * collider tagged Player switches the next object on and this one off, so the chain needs no
 * counter.
 */
#include "legacy/check_point.h"

#include "legacy/gamemanager.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"

void CheckPoint::describe(gw::ClassBuilder<CheckPoint>& c) {
  c.comparesTag("Player");
  c.doc(
       "A checkpoint zone: a collider tagged Player shows the next checkpoint, plays "
       "Gamemanager.cpSound and hides this one.")
      .modes("the legacy level scene (Gameplay) only")
      .player("untouched")
      .ends("nothing: it deactivates its own object");
  c.field("nextCp", &CheckPoint::nextCp, gw::when("set; the last checkpoint leaves it empty"),
          "the checkpoint shown when this one is passed");
}
GW_REGISTER(CheckPoint)

void CheckPoint::onTriggerEnter(gw::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (nextCp.isSet()) nextCp->setActive(true);
  // Needs Gamemanager::instance to be set by now: it is used without a check.
  Gamemanager::instance->cpSound->play();
  gameObject().setActive(false);
}
