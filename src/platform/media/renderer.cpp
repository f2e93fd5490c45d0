/*
 * Describes the two renderer classes to the reflection layer; the mesh renderer adds its shape to
 * the inherited fields.
 */
#include "platform/media/renderer.h"

namespace gw {

void Renderer::describe(ClassBuilder<Renderer>& c) {
  c.field("material", &Renderer::material_);
  c.field("castShadow", &Renderer::castShadow_);
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.inherit<Renderer>();
  c.field("mesh", &MeshRenderer::mesh_);
}

GW_REGISTER(Renderer)
GW_REGISTER(MeshRenderer)

}  // namespace gw
