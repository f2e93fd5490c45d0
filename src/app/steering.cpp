#include "app/steering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/object.h"
#include "platform/physics/collider.h"

namespace gw {
namespace {

// Full lock at this angle to the target.
constexpr float kFullSteerDegrees = 35;
// Closer than this the bot slows down so that it does not overshoot a small zone.
constexpr float kNearDistance = 12;

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

// Trigger or solid colliders on obj and below it, active or not.
void collectColliders(const GameObject& obj, bool triggers, std::vector<Collider*>& out) {
  std::vector<Collider*> here;
  obj.getComponents(here);
  for (Collider* c : here) {
    if (c->isTrigger() == triggers) out.push_back(c);
  }
  for (const auto& child : obj.children())
    collectColliders(*child, triggers, out);
}

// The mover's own colliders: those tagged like the mover. A tool tagged otherwise (an excavator's
// claw or bucket reaching metres ahead) is not the vehicle, and a zone waiting for the vehicle
// ignores it.
void collectOwnColliders(const GameObject& mover, std::vector<Collider*>& out) {
  std::vector<Collider*> all;
  collectColliders(mover, false, all);
  collectColliders(mover, true, all);
  for (Collider* c : all) {
    if (c->gameObject().compareTag(mover.tag())) out.push_back(c);
  }
}

bool contains(const OrientedBox& box, Vec3 p) {
  return (box.closestPoint(p) - p).lengthSquared() <= 1e-8f;
}

}  // namespace

float signedGroundAngle(Vec3 forward, Vec3 to) {
  Vec3 f = flat(forward), t = flat(to);
  if (f.lengthSquared() < 1e-12f || t.lengthSquared() < 1e-12f) return 0;
  return std::atan2(cross(f, t).y, dot(f, t)) * kRadToDeg;
}

SteerCommand steerTowards(Vec3 position, Vec3 forward, Vec3 target, float speed) {
  Vec3 to = flat(target - position);
  float dist = to.length();
  float angle = signedGroundAngle(forward, to);
  SteerCommand c;
  c.steer = std::clamp(angle / kFullSteerDegrees, -1.f, 1.f);
  float a = std::abs(angle);
  c.throttle = a < 20 ? 1.f : a < 60 ? 0.6f : 0.35f;
  if (dist < kNearDistance) {
    c.throttle = std::min(c.throttle, 0.5f);
    // Arrive at a walking pace: brake when faster than the distance left allows.
    if (speed > std::max(2.f, dist * 0.8f)) {
      c.throttle = 0;
      c.brake = 0.6f;
    }
  }
  return c;
}

bool ZoneArrival::reached(const GameObject& mover, const GameObject* target, float radius) {
  std::vector<Collider*> zones;
  if (target) collectColliders(*target, true, zones);
  if (target && zones.empty())
    return flat(target->transform().position() - mover.transform().position()).length() <= radius;
  std::vector<OrientedBox> live;
  for (Collider* zone : zones) {
    if (zone->inWorld()) live.push_back(zone->worldBox());
  }
  std::vector<Collider*> own;
  collectOwnColliders(mover, own);
  Vec3 at = mover.transform().position();
  auto inside = [&](const OrientedBox& box) {
    if (contains(box, at)) return true;
    for (Collider* c : own) {
      if (c->inWorld() && overlaps(box, c->worldBox())) return true;
    }
    return false;
  };
  bool arrived = false;
  for (const auto* boxes : {&live, &lastLive_}) {
    for (const OrientedBox& box : *boxes)
      arrived = arrived || inside(box);
  }
  lastLive_ = std::move(live);
  return arrived;
}

}  // namespace gw
