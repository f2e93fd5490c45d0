/*
 * Measures the box round what an object draws and works out how far a camera must back off to see
 * all of it. DrawnExtent gathers the renderers, carries the corners of their mesh boxes through
 * world space into the object's own space and merges them. Framing tests such a box against the
 * picture and searches along a slanting line for the nearest place that shows it. Both keep their
 * last answer and compare before working it out again.
 */
#include "platform/camera/framing.h"

#include <algorithm>
#include <cmath>

#include "platform/media/renderer.h"
#include "platform/object.h"
#include "platform/physics/primitive_bounds.h"
#include "platform/scene.h"

namespace gw {
namespace {

// The share of the half picture the box may fill.
constexpr float kRoom = 0.85f;

// Goes by the mesh's reflected name, which is what findPrimitiveMeshBounds() takes. A mesh it has
// no bounds for gets half extents of 0.5 round the origin.
Bounds meshBounds(MeshPrimitive mesh) {
  for (const auto& [name, value] : EnumTraits<MeshPrimitive>::values) {
    if (value != mesh) continue;
    if (auto b = findPrimitiveMeshBounds(name)) return *b;
  }
  return Bounds{{}, {0.5f, 0.5f, 0.5f}};  // the cone fills the unit cube
}

// p in the space of `pose` (before its scale).
Vec3 intoSpace(const WorldPose& pose, Vec3 p) {
  Vec3 local = pose.rotation.inverse().rotate(p - pose.position);
  // An axis scaled to 0 cannot be undone; its value is left as it is, which avoids dividing by
  // zero.
  auto unscale = [](float v, float s) { return s != 0 ? v / s : v; };
  return {unscale(local.x, pose.scale.x), unscale(local.y, pose.scale.y),
          unscale(local.z, pose.scale.z)};
}

Vec3 outOfSpace(const WorldPose& pose, Vec3 p) {
  return pose.position +
         pose.rotation.rotate({p.x * pose.scale.x, p.y * pose.scale.y, p.z * pose.scale.z});
}

// Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives +x, -y, +z, and 0 to 7 give all
// eight corners.
Vec3 corner(const Bounds& b, int i) {
  return b.center + Vec3{i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                         i & 4 ? b.extents.z : -b.extents.z};
}

}  // namespace

const std::optional<Bounds>& DrawnExtent::of(const GameObject& object) {
  const uint64_t structure = object.scene().structureEdits();
  // Compared before renderers_ is read: it holds raw pointers, which count only for the structure
  // they were gathered from.
  if (!(object.handle() == object_) || structure != structure_) {
    object_ = object.handle();
    structure_ = structure;
    renderers_.clear();
    gather(object);
    measure(object);
  } else if (movedBelow(object)) {
    measure(object);
  }
  return extent_;
}

void DrawnExtent::gather(const GameObject& o) {
  // An inactive object ends the walk for everything below it too, while a disabled renderer leaves
  // out only itself.
  if (!o.activeInHierarchy()) return;
  const MeshRenderer* r = o.getComponent<MeshRenderer>();
  if (r && r->enabled()) renderers_.push_back(r);
  for (const auto& child : o.children())
    gather(*child);
}

bool DrawnExtent::movedBelow(const GameObject& object) const {
  const Transform* root = &object.transform();
  for (const MeshRenderer* r : renderers_) {
    // Stops short of the object itself: its own motion does not change the box in its own space,
    // so a vehicle that only drives is not measured again.
    for (const Transform* t = &r->transform(); t && t != root; t = t->parent()) {
      if (t->lastWrite() > measured_) return true;
    }
  }
  return false;
}

void DrawnExtent::measure(const GameObject& object) {
  measured_ = Transform::writeClock();
  if (renderers_.empty()) {
    extent_.reset();
    return;
  }
  const WorldPose space = object.transform().worldPose();
  Aabb box;
  bool any = false;
  for (const MeshRenderer* r : renderers_) {
    const Bounds mesh = meshBounds(r->mesh());
    const WorldPose pose = r->transform().worldPose();
    // All eight corners are needed, since a part turned against the object can have any of them
    // outermost.
    for (int i = 0; i < 8; ++i) {
      const Vec3 p = intoSpace(space, outOfSpace(pose, corner(mesh, i)));
      box = any ? merge(box, Aabb{p, p}) : Aabb{p, p};
      any = true;
    }
  }
  extent_ = Bounds{(box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f};
}

namespace {

// Whether every corner of the box is in the picture of a camera at `camera` looking at `look`.
bool fits(const Bounds& box, Vec3 scale, Vec3 look, Vec3 camera, float slope) {
  const Vec3 view = (look - camera).normalized();
  Vec3 right = cross(Vec3::up(), view);
  // Looking straight up or down leaves the cross product near zero, with no direction to
  // normalize.
  right = right.length() > 1e-4f ? right.normalized() : Vec3::right();
  const Vec3 up = cross(view, right);
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = corner(box, i);
    const Vec3 q = Vec3{c.x * scale.x, c.y * scale.y, c.z * scale.z} - camera;
    const float side = std::max(std::abs(dot(q, right)), std::abs(dot(q, up)));
    // A corner may lie off the axis by at most slope times its depth: with a field of view of 60,
    // slope is about 0.49, so 4.9 at depth 10. A corner behind the camera has a negative depth and
    // fails the same test.
    if (side > slope * dot(q, view)) return false;
  }
  return true;
}

}  // namespace

Vec3 Framing::move(const Bounds& box, Vec3 scale, Vec3 look, Vec3 seat, float fieldOfView) {
  const Inputs in{box, scale, look, seat, fieldOfView};
  if (known_ && in == last_) return move_;
  known_ = true;
  last_ = in;
  move_ = {};
  const float slope = std::tan(fieldOfView * 0.5f * kDegToRad) * kRoom;
  if (fits(box, scale, look, seat, slope)) return move_;
  Vec3 back{seat.x - look.x, 0, seat.z - look.z};
  back = back.length() > 1e-4f ? back.normalized() : Vec3{0, 0, -1};
  const Vec3 dir = (back + Vec3::up()).normalized();
  // Double until it fits, then halve the step back to the nearest fit.
  float far = 1;
  constexpr float kFarthest = 1024;
  while (far < kFarthest && !fits(box, scale, look, seat + dir * far, slope))
    far *= 2;
  // far now fits or is the 1024 limit; near is the last step that failed, or an untried 0.5 when
  // far is 1. If 4 fails and 8 fits, the search runs between them, and 16 halvings narrow it to
  // under 0.0001. far moves only to a step that fits, so the answer errs on the long side.
  float near = far / 2;
  for (int i = 0; i < 16; ++i) {
    const float mid = (near + far) / 2;
    (fits(box, scale, look, seat + dir * mid, slope) ? far : near) = mid;
  }
  move_ = dir * far;
  return move_;
}

}  // namespace gw
