#include "platform/camera/camera_arm.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace gw {

Vec3 CameraArm::place(Scene& scene, Vec3 target, Vec3 wanted, const GameObject* ignore, float dt) {
  const Vec3 offset = wanted - target;
  const float full = offset.length();
  if (!(full > 1e-4f)) {
    short_ = 0;
    return wanted;
  }
  const Vec3 dir = offset / full;
  const PhysicsWorld* world = scene.findSystem<PhysicsWorld>();
  const RayQuery query{.radius = kClearance, .ignore = ignore, .passStartInside = true};
  float allowed = full;
  if (world) {
    if (auto hit = world->raycast(target, dir, full, query)) allowed = hit->distance;
  }
  // What is kept is the shortening, not the length: an arm that is not blocked follows the
  // wanted place wherever it goes.
  const float blocked = full - allowed;
  if (short_ < 0 || blocked >= short_) {
    short_ = blocked;
  } else {
    short_ += (blocked - short_) * (1 - std::exp(-kReturnSpeed * dt));
  }
  const float length = std::max(0.f, full - short_);
  const Vec3 pulled = target + dir * length;
  float rise = (full - length) * kClimb;
  if (world && rise > 0) {
    if (auto hit = world->raycast(pulled, Vec3::up(), rise, query)) rise = hit->distance;
  }
  return pulled + Vec3::up() * rise;
}

}  // namespace gw
