#include "legacy/change_texture.h"

#include "platform/physics/collider.h"

void ChangeTexture::describe(gw::ClassBuilder<ChangeTexture>& c) {
  c.field("objectTohide", &ChangeTexture::objectTohide, gw::kRequired);
  c.field("objectToShow", &ChangeTexture::objectToShow, gw::kRequired);
  c.field("endOn", &ChangeTexture::endOn);
  c.field("finishPoint", &ChangeTexture::finishPoint);
}
GW_REGISTER(ChangeTexture)

void ChangeTexture::onTriggerEnter(gw::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  gw::BoxCollider& own = gameObject().require<gw::BoxCollider>();
  // The vehicle's other colliders may enter in the same step, after the zone was switched off.
  if (!own.enabled()) return;
  own.setEnabled(false);
  objectTohide->setActive(false);
  objectToShow->setActive(true);
  if (endOn) finishPoint->setActive(true);
}
