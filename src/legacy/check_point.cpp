#include "legacy/check_point.h"

#include "legacy/gamemanager.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"

void CheckPoint::describe(gw::ClassBuilder<CheckPoint>& c) {
  // The last checkpoint leaves it empty.
  c.field("nextCp", &CheckPoint::nextCp);
}
GW_REGISTER(CheckPoint)

void CheckPoint::onTriggerEnter(gw::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (nextCp.isSet()) nextCp->setActive(true);
  Gamemanager::instance->cpSound->play();
  gameObject().setActive(false);
}
