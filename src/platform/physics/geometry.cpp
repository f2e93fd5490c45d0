/*
 * Places local boxes in the world and tests them against each other and against rays. An
 * OrientedBox carries unit axes, so a dot product with an axis is a distance along it, and the
 * tests here all build on that. penetration projects both boxes on up to fifteen axes and gives up
 * at the first clear gap; otherwise it returns the shallowest overlap, with a preference for
 * faces. The world boxes from aabb enclose the oriented ones and serve as the cheap test before
 * it.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {
namespace {

float component(Vec3 v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Below this length an edge cross product is too short to name a direction; the face axes then
// decide.
constexpr float kParallel = 1e-4f;

// The unit axes turned by q: Quat::rotate of each with its products by 0 and 1 left out, which
// leaves every value as it was in a third of the arithmetic (every box placed in a step pays it).
void rotatedAxes(Quat q, Vec3 (&axes)[3]) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float x2 = x * 2.f, y2 = y * 2.f, z2 = z * 2.f;
  axes[0] = {1.f - (y * y2 + z * z2), z2 * w + x * y2, x * z2 - y2 * w};
  axes[1] = {y * x2 - z2 * w, 1.f - (z * z2 + x * x2), x2 * w + y * z2};
  axes[2] = {y2 * w + z * x2, z * y2 - x2 * w, 1.f - (x * x2 + y * y2)};
}

// What placing does besides turning the axes: the centre and the half extents.
void placeTurned(OrientedBox& b, const Bounds& local, Vec3 position, Quat rotation, Vec3 scaleBy) {
  // The local centre is scaled, then turned, then moved. With a scale of -2, a centre at 1 and an
  // extent of 0.5 give an offset of -2 and a half size of 1: mirroring moves the centre, but the
  // box is symmetric and its sizes stay positive.
  b.center = position + rotation.rotate(scale(scaleBy, local.center));
  Vec3 h = scale(scaleBy, local.extents);
  b.halfExtents = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
}

}  // namespace

Aabb merge(const Aabb& a, const Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

OrientedBox OrientedBox::place(const Bounds& local, Vec3 position, Quat rotation, Vec3 scaleBy) {
  OrientedBox b;
  // A quaternion slightly off unit length gives axes slightly off too, so they are normalized
  // before anything measures along them.
  rotatedAxes(rotation, b.axes);
  for (Vec3& axis : b.axes)
    axis = axis.normalized();
  placeTurned(b, local, position, rotation, scaleBy);
  return b;
}

OrientedBox OrientedBox::placeAgain(const OrientedBox* last, Quat lastRotation, const Bounds& local,
                                    Vec3 position, Quat rotation, Vec3 scaleBy) {
  if (!last || !sameBits(lastRotation, rotation)) return place(local, position, rotation, scaleBy);
  // Only the axes are kept. Centre and half sizes are computed again, since position, scale or
  // local bounds may differ.
  OrientedBox b = *last;
  placeTurned(b, local, position, rotation, scaleBy);
  return b;
}

// Each world half size sums what the three box axes contribute to it. A box of half size 1 turned
// by 45 degrees about one axis reaches 0.707 + 0.707 = 1.414 along the other two.
Aabb OrientedBox::aabb() const {
  Vec3 e;
  const Vec3& h = halfExtents;
  e.x = std::fabs(axes[0].x) * h.x + std::fabs(axes[1].x) * h.y + std::fabs(axes[2].x) * h.z;
  e.y = std::fabs(axes[0].y) * h.x + std::fabs(axes[1].y) * h.y + std::fabs(axes[2].y) * h.z;
  e.z = std::fabs(axes[0].z) * h.x + std::fabs(axes[1].z) * h.y + std::fabs(axes[2].z) * h.z;
  return {center - e, center + e};
}

Vec3 OrientedBox::closestPoint(Vec3 p) const {
  Vec3 d = p - center;
  Vec3 q = center;
  for (int i = 0; i < 3; ++i) {
    float h = component(halfExtents, i);
    // Clamping the offset along each axis brings an outside point to the surface and gives an
    // inside point back, up to rounding.
    q += axes[i] * std::clamp(dot(d, axes[i]), -h, h);
  }
  return q;
}

bool overlaps(const OrientedBox& a, const OrientedBox& b) {
  return penetration(a, b).has_value();
}

std::optional<Penetration> penetration(const OrientedBox& a, const OrientedBox& b) {
  // Separating axes in a's frame: a's three faces, b's three faces, the nine edge pairs.
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = dot(a.axes[i], b.axes[j]);
      // The small addition widens the radii a little, so rounding between nearly parallel axes
      // does not produce a false gap.
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  }
  const Vec3 t = b.center - a.center;
  const float ta[3] = {dot(t, a.axes[0]), dot(t, a.axes[1]), dot(t, a.axes[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

  float bestFace = std::numeric_limits<float>::max();
  Vec3 faceNormal;
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    // The overlap on this axis is both radii less the distance between centres: half sizes of 1
    // and 1 with centres 1.5 apart give 0.5. A negative value is a gap.
    float o = ea[i] + rb - std::fabs(ta[i]);
    if (o < -kContactSlop) return std::nullopt;
    // The strict comparison lets the earlier axis win a tie, so a's faces come before b's.
    if (o < bestFace) {
      bestFace = o;
      faceNormal = ta[i] >= 0 ? a.axes[i] : -a.axes[i];
    }
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    float tb = dot(t, b.axes[j]);
    float o = ra + eb[j] - std::fabs(tb);
    if (o < -kContactSlop) return std::nullopt;
    if (o < bestFace) {
      bestFace = o;
      faceNormal = tb >= 0 ? b.axes[j] : -b.axes[j];
    }
  }
  float bestEdge = std::numeric_limits<float>::max();
  Vec3 edgeNormal;
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The length of the cross product of two unit axes, from the cosine between them. The max
      // guards against a cosine that rounding took past 1.
      float len = std::sqrt(std::max(0.f, 1.f - r[i][j] * r[i][j]));
      if (len < kParallel) continue;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // The centre offset along the cross product, written with terms already in a's frame.
      // Dividing by len below turns the scaled overlap into a real distance comparable with the
      // faces.
      float dist = ta[i2] * r[i1][j] - ta[i1] * r[i2][j];
      float o = (ra + rb - std::fabs(dist)) / len;
      if (o < -kContactSlop) return std::nullopt;
      if (o < bestEdge) {
        bestEdge = o;
        Vec3 axis = cross(a.axes[i], b.axes[j]) / len;
        edgeNormal = dot(t, axis) >= 0 ? axis : -axis;
      }
    }
  }
  Penetration p;
  // Face axes win unless an edge axis is clearly shallower: pushing along a face keeps resting
  // boxes steady.
  if (bestEdge < bestFace * 0.95f - 1e-3f) {
    p.normal = edgeNormal;
    p.depth = bestEdge;
  } else {
    p.normal = faceNormal;
    p.depth = bestFace;
  }
  p.point = (a.closestPoint(b.center) + b.closestPoint(a.center)) * 0.5f;
  return p;
}

std::optional<RayHit> raycast(const OrientedBox& box, Vec3 origin, Vec3 dir, float maxDistance) {
  Vec3 d = origin - box.center;
  // Starting below zero, unlike a search that begins at the origin, lets the end tell a ray that
  // starts inside from one that enters later.
  float enter = -std::numeric_limits<float>::max();
  float exit = std::numeric_limits<float>::max();
  Vec3 normal;
  for (int i = 0; i < 3; ++i) {
    float o = dot(d, box.axes[i]);
    float v = dot(dir, box.axes[i]);
    float h = component(box.halfExtents, i);
    if (std::fabs(v) < 1e-9f) {
      if (std::fabs(o) > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - o) / v;
    float t2 = (h - o) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      // The entered face looks against the ray, so its sign is opposite to the ray's direction
      // along this axis.
      normal = v > 0 ? -box.axes[i] : box.axes[i];
    }
    exit = std::min(exit, t2);
    if (enter > exit) return std::nullopt;
  }
  // The order matters: a box wholly behind has both values negative and must be dropped before a
  // negative enter is read as starting inside. For half size 1 centred 5 ahead, enter is 4 and
  // exit 6, a hit at 4.
  if (exit < 0) return std::nullopt;
  if (enter < 0) return RayHit{0, -dir};
  if (enter > maxDistance) return std::nullopt;
  return RayHit{enter, normal};
}

}  // namespace gw
