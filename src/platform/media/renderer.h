// Renderers: what the client draws for a scene object. A renderer draws while it is enabled and
// its object active; its material is a shared scene asset. MeshRenderer draws a primitive shape,
// or a model of assets/models in its place.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/component.h"
#include "platform/media/material.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {

class Renderer : public Component {
 public:
  static void describe(ClassBuilder<Renderer>& c);

  // nullptr when none is set or it is gone; the client then draws a plain surface.
  Material* material() const { return material_.tryGet(); }
  void setMaterial(Material* m) { material_ = m; }
  bool castShadow() const { return castShadow_; }
  void setCastShadow(bool on) { castShadow_ = on; }

 private:
  Ref<Material> material_;
  bool castShadow_ = true;
};

enum class MeshPrimitive : int32_t {
  Box,
  Cube,
  Cylinder,
  Sphere,
  Plane,
  Capsule,
  Quad,
  Cone,
};

template <>
struct EnumTraits<MeshPrimitive> {
  static constexpr std::pair<const char*, MeshPrimitive> values[] = {
      {"box", MeshPrimitive::Box},           {"cube", MeshPrimitive::Cube},
      {"cylinder", MeshPrimitive::Cylinder}, {"sphere", MeshPrimitive::Sphere},
      {"plane", MeshPrimitive::Plane},       {"capsule", MeshPrimitive::Capsule},
      {"quad", MeshPrimitive::Quad},         {"cone", MeshPrimitive::Cone},
  };
};

class MeshRenderer : public Renderer {
 public:
  static void describe(ClassBuilder<MeshRenderer>& c);

  MeshPrimitive mesh() const { return mesh_; }
  void setMesh(MeshPrimitive m) { mesh_ = m; }
  // The model drawn in place of the shape: a file of assets/models, named without ".glb"; ""
  // for the shape.
  const std::string& model() const { return model_; }
  void setModel(std::string name) { model_ = std::move(name); }

 private:
  MeshPrimitive mesh_ = MeshPrimitive::Box;
  std::string model_;
};

}  // namespace gw
