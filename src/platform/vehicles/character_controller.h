// CharacterController: the on-foot character the player walks with the on-foot controls. Each
// physics step the active character (see vehicles.h) takes the foot input: it turns by turn x
// turnSpeed and walks forward and sideways at up to walkSpeed (a diagonal is no faster). Other
// characters stand still.
//
// How it moves depends on its object: with a dynamic Rigidbody it sets the body's horizontal
// velocity, so walls stop it; with a kinematic one it places the body (movePosition), so trigger
// zones still see its colliders; with none it moves its transform. Its tag is whatever the scene
// gives it ("Player", say).
//
// Scene fields and defaults: "walkSpeed" 3 (m/s, at least 0), "turnSpeed" 120 (degrees/s). A value
// out of range is a scene error when the controller is enabled; the character then does not move.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/vehicles/vehicles.h"

namespace gw {

class Rigidbody;

class CharacterController : public Component {
 public:
  static void describe(ClassBuilder<CharacterController>& c);

  float walkSpeed() const { return walkSpeed_; }
  float turnSpeed() const { return turnSpeed_; }
  // What the last physics step took: zero unless this character was the active one.
  const FootInput& input() const { return input_; }
  bool isActiveCharacter() const;

  void onEnable() override;
  void onDisable() override { input_ = {}; }
  void fixedUpdate() override;

 private:
  float walkSpeed_ = 3;
  float turnSpeed_ = 120;

  Vehicles* vehicles_ = nullptr;
  Ref<Rigidbody> body_;  // a cache of the body on this object
  bool faulty_ = false;
  FootInput input_;
};

}  // namespace gw
