/*
 * Swaps scene objects when a collider tagged Player enters, using the zone's own BoxCollider as
 * the record of whether it has fired. onTriggerEnter checks the tag, then that collider, and
 * switches it off before it touches the other objects.
 */
#include "legacy/change_texture.h"

#include "platform/physics/collider.h"

void ChangeTexture::describe(gw::ClassBuilder<ChangeTexture>& c) {
  c.comparesTag("Player");
  c.doc(
       "A zone (with its BoxCollider) that a collider tagged Player passes once: hides one "
       "object, shows another and, with endOn, reveals a finish point.")
      .modes("the legacy level scene (Gameplay) only")
      .player("untouched")
      .ends("nothing: it switches its own BoxCollider off");
  c.field("objectTohide", &ChangeTexture::objectTohide, gw::kRequired,
          "hidden when the zone is passed");
  c.field("objectToShow", &ChangeTexture::objectToShow, gw::kRequired,
          "shown when the zone is passed");
  c.field("endOn", &ChangeTexture::endOn, "whether passing the zone also shows finishPoint");
  c.field("finishPoint", &ChangeTexture::finishPoint, gw::when("endOn is true"),
          "finish point shown when the zone is passed");
}
GW_REGISTER(ChangeTexture)

void ChangeTexture::onTriggerEnter(gw::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  gw::BoxCollider& own = gameObject().require<gw::BoxCollider>();
  // The vehicle's other colliders may enter in the same step, after the zone was switched off.
  if (!own.enabled()) return;
  // Nothing in this class switches the collider on again, so the swap happens once unless other
  // code re-enables it.
  own.setEnabled(false);
  objectTohide->setActive(false);
  objectToShow->setActive(true);
  // finishPoint is read only with endOn set, so other zones may leave it empty.
  if (endOn) finishPoint->setActive(true);
}
