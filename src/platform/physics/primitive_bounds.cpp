/*
 * Looks up primitive mesh names in a fixed table of full sizes and returns origin-centred bounds;
 * the throwing form calls the optional one, so both accept the same names.
 */
#include "platform/physics/primitive_bounds.h"

#include <string>

#include "platform/scene_error.h"

namespace gw {
namespace {

struct Primitive {
  std::string_view name;
  Vec3 size;
};

constexpr Primitive kPrimitives[] = {
    {"box", {1, 1, 1}},     {"cube", {1, 1, 1}},    {"cylinder", {1, 2, 1}}, {"sphere", {1, 1, 1}},
    {"capsule", {1, 2, 1}}, {"plane", {10, 0, 10}}, {"quad", {1, 1, 0}},
};

}  // namespace

std::optional<Bounds> findPrimitiveMeshBounds(std::string_view name) {
  for (const Primitive& p : kPrimitives) {
    // Bounds takes half the full size: the cylinder's 1 x 2 x 1 becomes 0.5, 1, 0.5.
    if (p.name == name) return Bounds{{}, p.size * 0.5f};
  }
  return std::nullopt;
}

Bounds primitiveMeshBounds(std::string_view name) {
  if (auto b = findPrimitiveMeshBounds(name)) return *b;
  std::string known;
  for (const Primitive& p : kPrimitives) {
    if (!known.empty()) known += ", ";
    known += p.name;
  }
  throw SceneError("unknown primitive mesh \"" + std::string(name) + "\" (known: " + known + ")");
}

}  // namespace gw
