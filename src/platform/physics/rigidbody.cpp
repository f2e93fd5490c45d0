/*
 * Holds the state of a physical body and checks it; the stepping itself happens in PhysicsWorld.
 * Setters test their argument before storing it, so a rejected value throws SceneError and leaves
 * the old one in place. Forces and placements are only recorded here for a later step. Enabling
 * validates the stored settings first and then registers the body with the scene's PhysicsWorld;
 * disabling takes it out again.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/object.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {
namespace {

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void fault(const Rigidbody& b, const char* field, const std::string& what) {
  throw SceneError(std::string("Rigidbody.") + field + " on " + b.gameObject().path() + ": " +
                   what);
}

void requireFinite(const Rigidbody& b, const char* field, Vec3 v) {
  if (!finite(v)) fault(b, field, "must be finite");
}

void requireAtLeastZero(const Rigidbody& b, const char* field, float v) {
  // Written as a negation because NaN fails every comparison: NaN >= 0 is false, so it is rejected
  // here. Positive infinity passes that test and needs the second one.
  if (!(v >= 0) || !std::isfinite(v)) {
    fault(b, field, "must be a finite number of at least 0 (got " + std::to_string(v) + ")");
  }
}

}  // namespace

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
  c.doc("A rigid body: velocity, drag, kinematic flag, centre of mass, gravity onto the ground.");
  c.field("mass", &Rigidbody::mass_, "its mass");
  // For example, drag 5 keeps 1 - 5 x 0.02 = 0.9 of the velocity each step, and 50 or more leaves
  // none.
  c.field("drag", &Rigidbody::drag_,
          "linear drag: each step the velocity is multiplied by max(0, 1 - drag x 0.02)");
  c.field("angularDrag", &Rigidbody::angularDrag_, "the same for turning");
  c.field("useGravity", &Rigidbody::useGravity_, "falls onto the ground");
  c.field("isKinematic", &Rigidbody::isKinematic_, "moved only by code, not by the physics");
  c.field("centerOfMass", &Rigidbody::centerOfMass_, "the centre of mass, in its object's space");
  c.field("freezeRotation", &Rigidbody::freezeRotation_, "the physics does not turn it");
}

void Rigidbody::setVelocity(Vec3 v) {
  requireFinite(*this, "velocity", v);
  velocity_ = v;
}

void Rigidbody::setAngularVelocity(Vec3 degPerSec) {
  requireFinite(*this, "angularVelocity", degPerSec);
  angularVelocity_ = degPerSec;
}

void Rigidbody::setDrag(float drag) {
  requireAtLeastZero(*this, "drag", drag);
  drag_ = drag;
}

void Rigidbody::setAngularDrag(float drag) {
  requireAtLeastZero(*this, "angularDrag", drag);
  angularDrag_ = drag;
}

void Rigidbody::setMass(float mass) {
  if (!(mass > 0) || !std::isfinite(mass)) {
    fault(*this, "mass", "must be a finite number above 0 (got " + std::to_string(mass) + ")");
  }
  mass_ = mass;
}

void Rigidbody::setCenterOfMass(Vec3 local) {
  requireFinite(*this, "centerOfMass", local);
  centerOfMass_ = local;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // The offset is rotated but not scaled. An object at (5,0,0) turned 180 degrees about y with
  // offset (1,0,0) gives (4,0,0).
  return transform().position() + transform().rotation().rotate(centerOfMass_);
}

void Rigidbody::addForce(Vec3 force) {
  requireFinite(*this, "force", force);
  // Calls add up until the force is used, whereas movePosition keeps only its latest target.
  force_ += force;
}

void Rigidbody::addVelocity(Vec3 dv) {
  requireFinite(*this, "velocity", dv);
  velocity_ += dv;
}

void Rigidbody::movePosition(Vec3 worldPos) {
  requireFinite(*this, "position", worldPos);
  placePosition_ = worldPos;
}

void Rigidbody::moveRotation(Quat worldRot) {
  placeRotation_ = worldRot.normalized();
}

// Repeats the setters' checks because describe() exposes the fields by member pointer, and a value
// written that way bypasses the setters.
void Rigidbody::validate() const {
  if (!(mass_ > 0) || !std::isfinite(mass_)) {
    fault(*this, "mass", "must be a finite number above 0 (got " + std::to_string(mass_) + ")");
  }
  requireAtLeastZero(*this, "drag", drag_);
  requireAtLeastZero(*this, "angularDrag", angularDrag_);
  requireFinite(*this, "centerOfMass", centerOfMass_);
}

void Rigidbody::onEnable() {
  // Must come before addBody, so that a throw leaves the body unregistered.
  validate();
  scene().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
  // world_ is still null if validate() threw on the first enable.
  if (world_) world_->removeBody(*this);
}

GW_REGISTER(Rigidbody)

}  // namespace gw
