#include "platform/camera/framing.h"

#include <algorithm>
#include <cmath>

#include "platform/media/renderer.h"
#include "platform/object.h"
#include "platform/physics/primitive_bounds.h"

namespace gw {
namespace {

// The share of the half picture the box may fill.
constexpr float kRoom = 0.85f;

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
  auto unscale = [](float v, float s) { return s != 0 ? v / s : v; };
  return {unscale(local.x, pose.scale.x), unscale(local.y, pose.scale.y),
          unscale(local.z, pose.scale.z)};
}

Vec3 outOfSpace(const WorldPose& pose, Vec3 p) {
  return pose.position +
         pose.rotation.rotate({p.x * pose.scale.x, p.y * pose.scale.y, p.z * pose.scale.z});
}

Vec3 corner(const Bounds& b, int i) {
  return b.center + Vec3{i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                         i & 4 ? b.extents.z : -b.extents.z};
}

void addDrawn(const GameObject& o, const WorldPose& space, Aabb& box, bool& any) {
  if (!o.activeInHierarchy()) return;
  const MeshRenderer* r = o.getComponent<MeshRenderer>();
  if (r && r->enabled()) {
    const Bounds mesh = meshBounds(r->mesh());
    const WorldPose pose = o.transform().worldPose();
    for (int i = 0; i < 8; ++i) {
      const Vec3 p = intoSpace(space, outOfSpace(pose, corner(mesh, i)));
      box = any ? merge(box, Aabb{p, p}) : Aabb{p, p};
      any = true;
    }
  }
  for (const auto& child : o.children())
    addDrawn(*child, space, box, any);
}

}  // namespace

std::optional<Bounds> drawnExtent(const GameObject& object) {
  Aabb box;
  bool any = false;
  addDrawn(object, object.transform().worldPose(), box, any);
  if (!any) return std::nullopt;
  return Bounds{(box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f};
}

float framingDistance(const Bounds& box, const WorldPose& pose, Vec3 look, Vec3 back,
                      float fieldOfView) {
  const Vec3 view = -back;
  Vec3 right = cross(Vec3::up(), view);
  right = right.length() > 1e-4f ? right.normalized() : Vec3::right();
  const Vec3 up = cross(view, right);
  const float slope = std::tan(fieldOfView * 0.5f * kDegToRad) * kRoom;
  float need = 0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 q = outOfSpace(pose, corner(box, i)) - look;
    const float side = std::max(std::abs(dot(q, right)), std::abs(dot(q, up)));
    need = std::max(need, side / slope - dot(q, view));
  }
  return need;
}

}  // namespace gw
