// MagnetForce: a magnet zone. Every rigid body that enters is caught, and on every physics step
// each caught body is pulled towards the magnet by replacing its velocity, so it moves straight
// in and slows as it closes. Leaving the zone does not release a body; a magnet set to `remove`
// lets go of caught bodies that stay inside. The step walks the list and allocates nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class Rigidbody;
}  // namespace gw

class MagnetForce : public gw::Component {
 public:
  float magnetForce = 100;
  bool remove = false;

 private:
  std::vector<gw::Ref<gw::Rigidbody>> caughtRigidbodies;

 public:
  static void describe(gw::ClassBuilder<MagnetForce>& c);

  void onTriggerEnter(gw::Collider& other) override;
  void onTriggerStay(gw::Collider& other) override;
  void fixedUpdate() override;

 private:
  bool isCaught(const gw::Rigidbody& body) const;
};
