// Box geometry for the physics: local bounds, world axis-aligned boxes, oriented boxes, and the
// exact tests between them (separating axes for box pairs, slabs for rays).
#pragma once

#include <optional>

#include "platform/math.h"

namespace gw {

// A box in some local space: its centre and half sizes.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half sizes
  bool operator==(const Bounds&) const = default;
};

struct Aabb {
  Vec3 min;
  Vec3 max;

  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  bool contains(const Aabb& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
           o.max.y <= max.y && o.max.z <= max.z;
  }
  Aabb grown(float margin) const {
    Vec3 m{margin, margin, margin};
    return {min - m, max + m};
  }
  // Half the surface area: the cost measure of the broad phase tree.
  float area() const {
    Vec3 d = max - min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
};

Aabb merge(const Aabb& a, const Aabb& b);

// A box in world space: centre, unit axes (the rotation) and half extents along them.
struct OrientedBox {
  Vec3 center;
  Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  Vec3 halfExtents;

  // Local bounds placed by a world pose; the scale may be negative or non-uniform.
  static OrientedBox place(const Bounds& local, Vec3 position, Quat rotation, Vec3 scaleBy);
  // The same as place, placing again a box that `last` placed with `lastRotation` (null: none
  // was): when the rotation is the same to the bit, its axes are taken as they are.
  static OrientedBox placeAgain(const OrientedBox* last, Quat lastRotation, const Bounds& local,
                                Vec3 position, Quat rotation, Vec3 scaleBy);
  Aabb aabb() const;
  Vec3 closestPoint(Vec3 p) const;
};

// Boxes closer than this still touch, so that a box resting where push-out left it keeps its
// contact instead of flickering between touching and apart.
inline constexpr float kContactSlop = 1e-3f;

bool overlaps(const OrientedBox& a, const OrientedBox& b);

struct Penetration {
  Vec3 normal;  // unit, from a towards b: move b along it (or a against it) to separate
  float depth;  // how far; at most 0 when the boxes only touch within the slop
  Vec3 point;   // a point between the two boxes where they meet
};

// The axis of least penetration, or nothing when the boxes are apart.
std::optional<Penetration> penetration(const OrientedBox& a, const OrientedBox& b);

struct RayHit {
  float distance;
  Vec3 normal;  // the face hit, pointing against the ray
};

// The first crossing of the ray origin + t dir (dir of unit length, 0 <= t <= maxDistance) with the
// box; a ray that starts inside hits at distance 0.
std::optional<RayHit> raycast(const OrientedBox& box, Vec3 origin, Vec3 dir, float maxDistance);

}  // namespace gw
