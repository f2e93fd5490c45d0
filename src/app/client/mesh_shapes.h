// The runtime's primitive meshes as triangle lists, sized as the physics bounds say: box and
// cube a unit cube, cylinder and capsule 1 x 2 x 1, sphere 1 across, plane 10 x 10 facing up,
// quad 1 x 1 facing -z, cone 1 x 1 x 1 with its tip up. All centred on the origin, and white: a
// model's vertices carry its colours.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/model.h"
#include "platform/media/renderer.h"

namespace gw::client {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];  // times the instance's colour
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

MeshData buildPrimitive(MeshPrimitive primitive);
// The corners of the primitive's bounding box, as sized above.
void primitiveBounds(MeshPrimitive primitive, Vec3& lo, Vec3& hi);
// A model's triangles with its colours, drawn with the plain pattern.
MeshData buildModel(const Model& model);

inline constexpr int kPrimitiveCount = 8;  // MeshPrimitive values

}  // namespace gw::client
