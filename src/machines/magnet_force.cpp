/*
 * Pulls rigid bodies towards a point by way of one shared list: the trigger callbacks add and drop
 * entries, and the physics step walks the list and sets velocities. Being pulled depends on the
 * list alone, not on still touching the zone.
 */
#include "machines/magnet_force.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"

void MagnetForce::describe(gw::ClassBuilder<MagnetForce>& c) {
  c.doc(
       "A magnet zone: every rigid body that enters is pulled towards the magnet every physics "
       "step; with remove, one staying inside is let go.")
      .modes("snow")
      .player("untouched, unless its body enters the zone")
      .ends("never; it pulls while active");
  c.field("magnetForce", &MagnetForce::magnetForce,
          "pull strength: velocity = (magnet - centre of mass) x step x magnetForce");
  c.field("remove", &MagnetForce::remove, "whether a body staying inside is let go");
  c.field("caughtRigidbodies", &MagnetForce::caughtRigidbodies, gw::kCodeOwned,
          "the bodies being pulled");
}
GW_REGISTER(MagnetForce)

bool MagnetForce::isCaught(const gw::Rigidbody& body) const {
  return std::any_of(caughtRigidbodies.begin(), caughtRigidbodies.end(),
                     [&](const gw::Ref<gw::Rigidbody>& r) { return r == &body; });
}

void MagnetForce::onTriggerEnter(gw::Collider& other) {
  gw::Rigidbody* body = other.gameObject().getComponent<gw::Rigidbody>();
  // The check keeps a body that enters again, or with a second collider, from being listed twice.
  if (body && !isCaught(*body)) caughtRigidbodies.emplace_back(body);
}

void MagnetForce::onTriggerStay(gw::Collider& other) {
  if (!remove) return;
  gw::Rigidbody* body = other.gameObject().getComponent<gw::Rigidbody>();
  if (!body) return;
  std::erase_if(caughtRigidbodies, [&](const gw::Ref<gw::Rigidbody>& r) { return r == body; });
}

void MagnetForce::fixedUpdate() {
  const gw::Vec3 magnet = transform().position();
  const auto dt = static_cast<float>(gw::Runtime::current().clock().fixedDeltaTime());
  for (const gw::Ref<gw::Rigidbody>& caught : caughtRigidbodies) {
    // A body destroyed since it was caught is passed over.
    gw::Rigidbody* body = caught.tryGet();
    if (!body) continue;
    const gw::Vec3 centre = body->transform().position() + body->centerOfMass();
    // The old velocity is discarded, not added to. With a 0.02 s step and force 100 the factor is
    // 2, so a body 2 units away gets speed 4 and covers 0.08 units, or 4 percent of the gap, per
    // step.
    body->setVelocity((magnet - centre) * (dt * magnetForce));
  }
}
