#include "app/steering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace gw {
namespace {

// Full lock at this angle to the target.
constexpr float kFullSteerDegrees = 35;
// Closer than this the bot slows down so that it does not overshoot a small zone.
constexpr float kNearDistance = 12;

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

// The component as a collider, or nullptr. Every component of a class has the same type, so the
// cast is made once per class rather than once per component and look.
Collider* asCollider(Component& c) {
  static std::vector<uint8_t> known;  // per component class: 0 not yet seen, 1 no, 2 a collider
  const uint32_t index = c.classInfo().typeIndex;
  if (index >= known.size()) known.resize(index + 1, 0);
  if (!known[index]) known[index] = dynamic_cast<Collider*>(&c) ? 2 : 1;
  return known[index] == 2 ? static_cast<Collider*>(&c) : nullptr;
}

// Colliders on obj and below it, active or not. A component whose handle no longer leads to it is
// being destroyed; its release counts as a change of structure, so a list kept from now on leaves
// it out.
void collectColliders(const GameObject& obj, std::vector<Collider*>& out) {
  for (const auto& c : obj.components()) {
    Collider* collider = asCollider(*c);
    if (collider && HandleTable::get(c->handle()) == c.get()) out.push_back(collider);
  }
  for (const auto& child : obj.children())
    collectColliders(*child, out);
}

// Boxes too far apart for the exact test to find them touching: along one of a's face axes the
// centres lie at least 1/sqrt(3) of their distance apart, and along any axis b reaches at most
// the sum of its half extents. The margins cover rounding and the contact slop.
bool clearlyApart(const OrientedBox& a, const OrientedBox& b) {
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;
  const float reach = std::max({ea.x, ea.y, ea.z}) + 1.001f * (eb.x + eb.y + eb.z) + 0.01f;
  return (b.center - a.center).lengthSquared() > 3.01f * reach * reach + 0.01f;
}

bool touch(const OrientedBox& a, const OrientedBox& b) {
  return !clearlyApart(a, b) && overlaps(a, b);
}

bool sameBox(const OrientedBox& a, const OrientedBox& b) {
  return a.center == b.center && a.halfExtents == b.halfExtents && a.axes[0] == b.axes[0] &&
         a.axes[1] == b.axes[1] && a.axes[2] == b.axes[2];
}

// How far past its last frame's travel a vehicle may come in one frame: a zone that went off
// with the mover this much nearer to it at the previous look than it came in the frame before
// was entered.
constexpr float kEntryReach = 0.5f;
// The most a frame's travel counts for: a mover placed somewhere else (a black-screen cut) did
// not drive there.
constexpr float kMostFrameTravel = 3;

}  // namespace

const std::vector<Collider*>& SubtreeColliders::of(const GameObject& obj) {
  const Scene& scene = obj.scene();
  if (obj.handle() == root_ && &scene == scene_ && scene.structureEdits() == edits_) return list_;
  root_ = obj.handle();
  scene_ = &scene;
  edits_ = scene.structureEdits();
  list_.clear();
  collectColliders(obj, list_);
  return list_;
}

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

const OrientedBox& ZoneArrival::zoneBox(const Collider& zone) {
  const uint64_t now = Transform::writeClock();
  const Bounds local = zone.localBounds();
  auto kept = std::find_if(keptZones_.begin(), keptZones_.end(), [&](const KeptBox& k) {
    return k.collider == &zone && k.handle == zone.handle();
  });
  if (kept == keptZones_.end()) {
    keptZones_.push_back({&zone, zone.handle(), now, local, zone.worldBox()});
    return keptZones_.back().box;
  }
  if (zone.transform().writtenSince(kept->seen) || !(kept->local == local)) {
    *kept = {&zone, zone.handle(), now, local, zone.worldBox()};
  }
  return kept->box;
}

bool ZoneArrival::reached(const GameObject& mover, const GameObject* target, float radius) {
  // The trigger flag may change with the structure left alone: it is read on every look.
  zones_.clear();
  if (target) {
    for (Collider* c : targetColliders_.of(*target)) {
      if (c->isTrigger()) zones_.push_back(c);
    }
  }
  if (target && zones_.empty())
    return flat(target->transform().position() - mover.transform().position()).length() <= radius;
  live_.clear();
  for (Collider* zone : zones_) {
    if (zone->inWorld()) live_.push_back({zone, zoneBox(*zone)});
  }
  // The mover's position as a point box, then its colliders, placed as Collider::worldBox places
  // them. Those on the mover itself (a machine's body, mostly) by its pose read once.
  const WorldPose pose = mover.transform().worldPose();
  OrientedBox point;
  point.center = pose.position;
  own_.clear();
  own_.push_back(point);
  turns_.clear();
  turns_.push_back({nullptr, pose.rotation});
  for (Collider* c : moverColliders_.of(mover)) {
    if (!c->inWorld()) continue;
    const WorldPose p = &c->gameObject() == &mover ? pose : c->transform().worldPose();
    const std::size_t k = own_.size();
    // The same collider in the same place of the list as at the last look: its box is placed
    // again, keeping its axes if it has not turned.
    const bool same = k < lastTurns_.size() && lastTurns_[k].collider == c;
    own_.push_back(OrientedBox::placeAgain(same ? &lastOwn_[k] : nullptr,
                                           same ? lastTurns_[k].rotation : Quat{}, c->localBounds(),
                                           p.position, p.rotation, p.scale));
    turns_.push_back({c, p.rotation});
  }
  auto touches = [](const OrientedBox& zone, const std::vector<OrientedBox>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const OrientedBox& b) { return touch(zone, b); });
  };
  auto nowLive = [&](const SeenZone& seen) {
    return std::find_if(live_.begin(), live_.end(),
                        [&](const SeenZone& z) { return z.collider == seen.collider; });
  };
  bool arrived = false;
  for (const SeenZone& z : live_)
    arrived = arrived || touches(z.box, own_);
  for (const SeenZone& z : lastLive_) {
    const auto now = nowLive(z);
    // A zone that stands where it stood was tested just above.
    if (now == live_.end() || !sameBox(now->box, z.box)) arrived = arrived || touches(z.box, own_);
    if (now == live_.end()) {
      const float reach = kEntryReach + lastStep_;
      OrientedBox edge = z.box;
      edge.halfExtents = edge.halfExtents + Vec3{reach, reach, reach};
      arrived = arrived || touches(edge, lastOwn_);
    }
  }
  if (!lastOwn_.empty())
    lastStep_ = std::min((own_[0].center - lastOwn_[0].center).length(), kMostFrameTravel);
  lastLive_.swap(live_);
  lastOwn_.swap(own_);
  lastTurns_.swap(turns_);
  return arrived;
}

}  // namespace gw
