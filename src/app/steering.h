// The steering bot of driveTo and walkTo steps: turns the position and heading of what it drives
// into driving input towards a target, and tells when it has arrived in the target's zone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics/geometry.h"

namespace gw {

class Collider;
class GameObject;
class Scene;

// The colliders on an object and below it, active or not, gathered again only when the object is
// another one or its scene's structure has changed since: a look every frame then costs a
// comparison instead of a walk of the subtree.
class SubtreeColliders {
 public:
  const std::vector<Collider*>& of(const GameObject& obj);

 private:
  Handle root_;
  const Scene* scene_ = nullptr;
  uint64_t edits_ = 0;
  std::vector<Collider*> list_;
};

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

// Tells, frame by frame during one step, whether `mover` has arrived in the target's zone: its
// position inside, or one of its colliders touching, one of the trigger colliders on the target or
// below it. A zone counts while it takes part in physics, and also at the first look after it
// left: a one-shot zone switches its collider off, deactivates or destroys itself in the very
// frame the mover enters it. Such a zone may also place the mover somewhere else in that
// frame (a parking zone does): it counts when the mover was at its edge at the previous look, as
// near as it came in the frame before (a long frame carries a vehicle a metre or more). A
// zone that was already off at the previous look cannot be entered. A target with no trigger
// collider at all, active or not, counts as reached within `radius` metres (measured on the
// ground).
class ZoneArrival {
 public:
  // Forgets the zones and the mover seen so far; call when a step begins.
  void reset() {
    lastLive_.clear();
    lastOwn_.clear();
    lastTurns_.clear();
    keptZones_.clear();
    lastStep_ = 0;
  }
  // `target` is null when the object is gone.
  bool reached(const GameObject& mover, const GameObject* target, float radius);

 private:
  struct SeenZone {
    const Collider* collider;  // compared only: it may be gone
    OrientedBox box;
  };
  std::vector<SeenZone> lastLive_;    // the zones in physics at the previous look
  std::vector<OrientedBox> lastOwn_;  // the mover's own colliders and position at that look
  // Who gave each box of lastOwn_ and with what world rotation: a collider turned as it was at
  // that look keeps its box's axes.
  struct OwnTurn {
    const Collider* collider;  // compared only: it may be gone
    Quat rotation;
  };
  std::vector<OwnTurn> lastTurns_;
  // How far the mover's position moved from the look before the previous one to that one: about
  // what it comes in a frame, so what a zone that goes off may have been reached from.
  float lastStep_ = 0;
  // A zone's world box, computed again only when its shape or the pose of it or a parent has
  // changed: most zones stand still while the mover drives to them.
  struct KeptBox {
    const Collider* collider;  // compared only: it may be gone
    Handle handle;             // tells the same collider from a new one in its place
    uint64_t seen;             // the transforms' write clock when the box was computed
    Bounds local;
    OrientedBox box;
  };
  std::vector<KeptBox> keptZones_;
  const OrientedBox& zoneBox(const Collider& zone);
  // This look's lists: kept, so that a look every frame reuses their room.
  SubtreeColliders targetColliders_, moverColliders_;
  std::vector<Collider*> zones_;
  std::vector<SeenZone> live_;
  std::vector<OrientedBox> own_;
  std::vector<OwnTurn> turns_;
};

}  // namespace gw
