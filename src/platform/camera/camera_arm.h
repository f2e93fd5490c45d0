// CameraArm: keeps a following camera out of colliders. The camera hangs on an arm from the point
// it looks at (its target) towards the place it wants; when a solid collider lies on the way, the
// arm is shortened at once to stop `kClearance` short of it (a ball of that radius swept along the
// arm), so the picture never shows the inside of a wall. When the way clears, the arm grows back
// smoothly, closing the gap by the share `kReturnSpeed` gives per second. A camera pulled in also
// rises by `kClimb` of the length it lost, as far as the way up is clear, so that close to a wall
// it looks down on its target over what stands near it instead of into its back. Triggers, the
// followed object and everything below it (what a vehicle carries) are passed through, and so is
// a collider that holds the target itself. The cameras keep one arm each.
#pragma once

#include "platform/math.h"

namespace gw {

class GameObject;
class Scene;

class CameraArm {
 public:
  static constexpr float kClearance = 0.35f;
  static constexpr float kReturnSpeed = 2.5f;
  static constexpr float kClimb = 0.6f;

  // Where the camera stands this frame, dt seconds after the last: on the segment from target to
  // wanted. ignore: the followed object (may be null).
  Vec3 place(Scene& scene, Vec3 target, Vec3 wanted, const GameObject* ignore, float dt);
  // The next place() takes the length the way allows at once, with no return.
  void snap() { short_ = -1; }

 private:
  float short_ = -1;  // how much shorter than wanted the arm is; below 0: none yet
};

}  // namespace gw
