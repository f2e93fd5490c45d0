/*
 * Generates the vertices and indices of the primitive shapes, centred on the origin, and converts
 * loaded models to the same MeshData. The helpers quad, lathe and cap append to a mesh and offset
 * their indices by the vertices already there, so a shape can be put together from several calls.
 * Round shapes are profiles swept about y by lathe, closed with caps where they end flat.
 * primitiveBounds states the sizes separately, so it has to change along with the builders.
 */
#include "app/client/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gw::client {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kSegments = 24;

void vertex(MeshData& m, Vec3 p, Vec3 n, float u, float v) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {1, 1, 1, 1}});
}

// A quad from four corners in order around it; both triangles share the winding.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  // Indices count from the vertices already present, which lets several quads share one mesh.
  auto base = static_cast<uint32_t>(m.vertices.size());
  vertex(m, a, n, 0, 0);
  vertex(m, b, n, 1, 0);
  vertex(m, c, n, 1, 1);
  vertex(m, d, n, 0, 1);
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face has its own four corners, 24 vertices in all, because a shared corner could carry only
// one normal. The corners are ordered so that (b - a) x (c - a) points along the face's normal.
MeshData box() {
  MeshData m;
  const float h = 0.5f;
  quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

// A surface of revolution about y from a profile of (radius, y, normal radial, normal y) rows.
struct ProfilePoint {
  // The normal parts need not have unit length, as lathe normalizes them; v is the row's texture
  // coordinate.
  float radius, y, nr, ny, v;
};

// Rows must run from bottom to top, since the winding faces outwards only in that order.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile) {
    // The last vertex of a ring repeats the first position with u = 1 instead of 0; without it the
    // final segment would squeeze the whole texture backwards.
    for (int s = 0; s <= kSegments; ++s) {
      float u = static_cast<float>(s) / kSegments;
      float a = u * 2 * kPi;
      float c = std::cos(a), sn = std::sin(a);
      vertex(m, {p.radius * c, p.y, p.radius * sn}, Vec3{p.nr * c, p.ny, p.nr * sn}.normalized(), u,
             p.v);
    }
  }
  const uint32_t ring = kSegments + 1;
  // Written as r + 1 < size because size() - 1 would wrap around on an empty profile.
  for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      // a is on the lower ring and b straight above it: with base, r and s at 0 they are 0 and 25,
      // giving triangles 0, 25, 1 and 1, 25, 26.
      uint32_t a = base + r * ring + s, b = a + ring;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

// A flat disc at height y facing up (up = true) or down.
void cap(MeshData& m, float radius, float y, bool up) {
  // The rim gets vertices of its own, so the disc shades flat while the side it meets keeps its
  // radial normals.
  auto centre = static_cast<uint32_t>(m.vertices.size());
  Vec3 n{0, up ? 1.f : -1.f, 0};
  vertex(m, {0, y, 0}, n, 0.5f, 0.5f);
  for (int s = 0; s <= kSegments; ++s) {
    float a = static_cast<float>(s) / kSegments * 2 * kPi;
    float c = std::cos(a), sn = std::sin(a);
    vertex(m, {radius * c, y, radius * sn}, n, 0.5f + c * 0.5f, 0.5f + sn * 0.5f);
  }
  for (uint32_t s = 0; s < kSegments; ++s) {
    uint32_t a = centre + 1 + s;
    // The two orders mirror each other, so the front of the disc follows its normal.
    if (up) {
      m.indices.insert(m.indices.end(), {centre, a + 1, a});
    } else {
      m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
  }
}

// Rows of a sphere of radius r whose centre sits at y = centreY, from latitude `from` to `to`
// (radians, -pi/2 at the bottom).
void sphereRows(std::vector<ProfilePoint>& out, float r, float centreY, float from, float to,
                int rows, float vFrom, float vTo) {
  // Both ends are included, so rows = 16 yields 17 profile points. The cosine and sine of the
  // latitude serve as the normal too.
  for (int i = 0; i <= rows; ++i) {
    float t = static_cast<float>(i) / rows;
    float lat = from + (to - from) * t;
    float c = std::cos(lat), s = std::sin(lat);
    out.push_back({r * c, centreY + r * s, c, s, vFrom + (vTo - vFrom) * t});
  }
}

MeshData cylinder() {
  MeshData m;
  // Two rows are enough for a straight side: radius 0.5 and y from -1 to 1, so the cylinder is 2
  // high.
  lathe(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}});
  cap(m, 0.5f, 1, true);
  cap(m, 0.5f, -1, false);
  return m;
}

MeshData sphere() {
  MeshData m;
  std::vector<ProfilePoint> rows;
  sphereRows(rows, 0.5f, 0, -kPi / 2, kPi / 2, 16, 0, 1);
  lathe(m, rows);
  return m;
}

MeshData capsule() {
  MeshData m;
  std::vector<ProfilePoint> rows;
  // The two half spheres end and start at their equators, y -0.5 and 0.5, and lathe joins those
  // rows into the straight side. It takes v from 0.25 to 0.75, and the whole capsule spans y -1 to
  // 1.
  sphereRows(rows, 0.5f, -0.5f, -kPi / 2, 0, 8, 0, 0.25f);
  sphereRows(rows, 0.5f, 0.5f, 0, kPi / 2, 8, 0.75f, 1);
  lathe(m, rows);
  return m;
}

// The tip is a full ring of radius 0, so each segment keeps its own normal there instead of
// sharing one.
MeshData cone() {
  MeshData m;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  lathe(m, {{0.5f, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 0.5f, 1}});
  cap(m, 0.5f, -0.5f, false);
  return m;
}

MeshData plane() {
  MeshData m;
  // A single quad 10 units on a side, which is why the bounds use a half size of 5.
  quad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return m;
}

MeshData unitQuad() {
  MeshData m;
  quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace

MeshData buildPrimitive(MeshPrimitive primitive) {
  switch (primitive) {
    case MeshPrimitive::Box:
    case MeshPrimitive::Cube:
      return box();
    case MeshPrimitive::Cylinder:
      return cylinder();
    case MeshPrimitive::Sphere:
      return sphere();
    case MeshPrimitive::Plane:
      return plane();
    case MeshPrimitive::Capsule:
      return capsule();
    case MeshPrimitive::Quad:
      return unitQuad();
    case MeshPrimitive::Cone:
      return cone();
  }
  // Reached when the value matches no case; primitiveBounds falls back to the same unit box.
  return box();
}

void primitiveBounds(MeshPrimitive primitive, Vec3& lo, Vec3& hi) {
  // This half size serves the box, cube, sphere and cone, which all span 1 on each axis.
  Vec3 half{0.5f, 0.5f, 0.5f};
  switch (primitive) {
    case MeshPrimitive::Cylinder:
    case MeshPrimitive::Capsule:
      half = {0.5f, 1, 0.5f};
      break;
    case MeshPrimitive::Plane:
      half = {5, 0, 5};
      break;
    case MeshPrimitive::Quad:
      half = {0.5f, 0.5f, 0};
      break;
    default:
      break;
  }
  lo = -half;
  hi = half;
}

MeshData buildModel(const Model& model) {
  MeshData m;
  m.vertices.reserve(model.vertices.size());
  for (const ModelVertex& v : model.vertices) {
    // Position, normal and colour are copied; the texture coordinates keep what out{} gives them.
    MeshVertex out{};
    std::copy(std::begin(v.position), std::end(v.position), out.position);
    std::copy(std::begin(v.normal), std::end(v.normal), out.normal);
    std::copy(std::begin(v.color), std::end(v.color), out.color);
    m.vertices.push_back(out);
  }
  // The indices stay valid unchanged because the vertices are copied one for one in order.
  m.indices = model.indices;
  return m;
}

}  // namespace gw::client
