// Rigidbody: makes its scene object a physical body that the scene's PhysicsWorld moves each
// physics step (velocity, forces, linear drag, optional gravity onto a flat ground at y = 0) and
// that solid colliders push out of one another. Colliders on this object and on its children
// belong to it. A kinematic body is left where code places it.
//
// Scene fields and defaults: "mass" 1, "drag" 0, "angularDrag" 0.05, "useGravity" false,
// "isKinematic" false, "centerOfMass" [0,0,0] (local offset), "freezeRotation" true.
// A mass that is not above 0, or a drag below 0, is a scene error when the body is enabled; the
// body then takes no part in physics.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace gw {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  static void describe(ClassBuilder<Rigidbody>& c);

  // World units per second.
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v);
  // Degrees per second about each world axis; ignored while freezeRotation is set.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vec3 degPerSec);

  // Each step the velocity is multiplied by max(0, 1 - drag x dt).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on) { isKinematic_ = on; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on) { freezeRotation_ = on; }
  float mass() const { return mass_; }
  void setMass(float mass);

  // The centre of mass as a local offset from the object's origin, reported as the vector it is
  // configured as (not rotated).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local);
  // The object's world position plus the offset turned by its world rotation.
  Vec3 worldCenterOfMass() const;

  // A force in world units (mass x units / s^2), applied over the next step.
  void addForce(Vec3 force);
  // A change of velocity, at once.
  void addVelocity(Vec3 dv);
  // Placed at the start of the next physics step, before it integrates.
  void movePosition(Vec3 worldPos);
  void moveRotation(Quat worldRot);

  // Registered with its scene's physics (active, enabled and valid).
  bool inWorld() const { return worldIndex_ >= 0; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;

  void validate() const;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = false;
  bool isKinematic_ = false;
  Vec3 centerOfMass_;
  bool freezeRotation_ = true;

  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 force_;
  std::optional<Vec3> placePosition_;
  std::optional<Quat> placeRotation_;
  PhysicsWorld* world_ = nullptr;
  int32_t worldIndex_ = -1;
};

}  // namespace gw
