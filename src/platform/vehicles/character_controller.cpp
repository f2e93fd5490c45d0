/*
 * Moves the on-foot character once per physics step. onEnable checks the scene's speeds and
 * fetches the Vehicles service; fixedUpdate then takes the foot input if this character is the
 * active one, works out a new heading and a level walking velocity, and applies them through the
 * rigidbody or, without one in the physics world, the transform.
 */
#include "platform/vehicles/character_controller.h"

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "platform/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"

namespace gw {

void CharacterController::describe(ClassBuilder<CharacterController>& c) {
  c.doc("The on-foot character: walks and turns with the walking controls.");
  c.field("walkSpeed", &CharacterController::walkSpeed_, "metres a second");
  c.field("turnSpeed", &CharacterController::turnSpeed_, "degrees a second");
}

bool CharacterController::isActiveCharacter() const {
  return Runtime::current().service<Vehicles>().activeCharacter() == this;
}

void CharacterController::onEnable() {
  // Set first because the throws below leave the function early; fixedUpdate then sees the flag
  // and moves nothing.
  faulty_ = true;  // until every check below has passed
  vehicles_ = &Runtime::current().service<Vehicles>();
  vehicles_->touchCharacter(*this);
  // The negated comparison also catches NaN, for which every ordering test is false.
  if (!(walkSpeed_ >= 0) || !std::isfinite(walkSpeed_)) {
    throw SceneError("CharacterController.walkSpeed on " + gameObject().path() +
                     ": must be a finite number of at least 0 (got " + std::to_string(walkSpeed_) +
                     ")");
  }
  if (!std::isfinite(turnSpeed_)) {
    throw SceneError("CharacterController.turnSpeed on " + gameObject().path() +
                     ": must be a finite number (got " + std::to_string(turnSpeed_) + ")");
  }
  faulty_ = false;
}

void CharacterController::fixedUpdate() {
  // Cleared before any return, so input() reads zero for a faulty or inactive character.
  input_ = {};
  if (faulty_) return;
  if (vehicles_->activeCharacter() == this) input_ = vehicles_->footInput();
  const float dt = static_cast<float>(Clock::kFixedDeltaTime);

  Transform& t = transform();
  Quat rotation = t.rotation();
  if (input_.turn != 0) {
    rotation = Quat::angleAxis(input_.turn * turnSpeed_ * dt, Vec3::up()) * rotation;
  }
  // Walking stays level whatever the character's pitch.
  Vec3 forward = rotation.rotate(Vec3::forward());
  forward = Vec3{forward.x, 0, forward.z}.normalized();
  Vec3 right = cross(Vec3::up(), forward);
  Vec3 walk = forward * input_.move + right * input_.strafe;
  // Only lengths above 1 are cut: move 1 with strafe 1 is scaled down to length 1, while a half
  // push of 0.5 keeps its half speed.
  if (walk.lengthSquared() > 1) walk = walk.normalized();
  walk *= walkSpeed_;

  if (!body_.alive()) body_ = gameObject().getComponent<Rigidbody>();
  Rigidbody* b = body_.tryGet();
  if (!b || !b->inWorld()) {
    if (input_.turn != 0) t.setRotation(rotation);
    if (walk != Vec3::zero()) t.setPosition(t.position() + walk * dt);
    return;
  }
  if (input_.turn != 0) b->moveRotation(rotation);
  if (b->isKinematic()) {
    if (walk != Vec3::zero()) b->movePosition(t.position() + walk * dt);
  } else {
    // Replaces only the horizontal velocity, so falling continues. It runs with no input too,
    // which stops the body from sliding on.
    b->setVelocity(walk + Vec3::up() * b->velocity().y);
  }
}

GW_REGISTER(CharacterController)

}  // namespace gw
