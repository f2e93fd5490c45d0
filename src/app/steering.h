// The steering bot of driveTo and walkTo steps: turns the position and heading of what it drives
// into driving input towards a target, and tells when it has arrived in the target's zone.
#pragma once

#include "platform/math.h"

namespace gw {

class GameObject;

struct SteerCommand {
  float throttle = 0;  // -1..1, negative backwards
  float steer = 0;     // -1..1, positive to the right
  float brake = 0;     // 0..1
};

// Signed angle in degrees about the up axis from `forward` to `to`, both flattened onto the
// ground: positive when `to` lies to the right. 0 when either has no horizontal part.
float signedGroundAngle(Vec3 forward, Vec3 to);

// Steers from the signed angle to the target; throttles down when the angle is large and when
// near, and brakes when coming in too fast. speed in metres per second.
SteerCommand steerTowards(Vec3 position, Vec3 forward, Vec3 target, float speed);

// Whether `mover` is in the target's zone: its position inside, or one of its colliders touching,
// one of the trigger colliders on the target or below it that take part in physics now. A target
// with no trigger collider at all, active or not, counts as reached within `radius` metres
// (measured on the ground).
bool reachedZone(const GameObject& mover, const GameObject& target, float radius);

}  // namespace gw
