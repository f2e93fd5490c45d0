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

// How far a vehicle may come in one frame: a zone that went off with the mover this close to it
// at the previous look was entered.
constexpr float kEntryReach = 0.5f;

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
  std::vector<SeenZone> live;
  for (Collider* zone : zones) {
    if (zone->inWorld()) live.push_back({zone, zone->worldBox()});
  }
  std::vector<Collider*> ownColliders;
  collectColliders(mover, false, ownColliders);
  collectColliders(mover, true, ownColliders);
  // The mover's position as a point box, then its colliders.
  OrientedBox point;
  point.center = mover.transform().position();
  std::vector<OrientedBox> own{point};
  for (Collider* c : ownColliders) {
    if (c->inWorld()) own.push_back(c->worldBox());
  }
  auto touches = [](const OrientedBox& zone, const std::vector<OrientedBox>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const OrientedBox& b) { return overlaps(zone, b); });
  };
  auto gone = [&](const SeenZone& seen) {
    return std::none_of(live.begin(), live.end(),
                        [&](const SeenZone& z) { return z.collider == seen.collider; });
  };
  bool arrived = false;
  for (const SeenZone& z : live)
    arrived = arrived || touches(z.box, own);
  for (const SeenZone& z : lastLive_) {
    arrived = arrived || touches(z.box, own);
    if (gone(z)) {
      OrientedBox edge = z.box;
      edge.halfExtents = edge.halfExtents + Vec3{kEntryReach, kEntryReach, kEntryReach};
      arrived = arrived || touches(edge, lastOwn_);
    }
  }
  lastLive_ = std::move(live);
  lastOwn_ = std::move(own);
  return arrived;
}

}  // namespace gw
