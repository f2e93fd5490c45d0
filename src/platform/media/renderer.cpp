/*
 * Binds the scene fields of Renderer and MeshRenderer to their members and registers both classes;
 * nothing is drawn here.
 */
#include "platform/media/renderer.h"

#include "platform/media/model.h"

namespace gw {

void Renderer::describe(ClassBuilder<Renderer>& c) {
  c.doc("Draws its object with a material; enabled or not.");
  c.field("material", &Renderer::material_, gw::when("it draws; unset: the default grey"),
          "the material, an asset of the file");
  c.field("castShadow", &Renderer::castShadow_, "whether it casts a shadow");
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.doc("Draws a mesh shape (box, cylinder, cone...) or a model with a material.");
  // Takes over the base's material and castShadow, so only what a mesh adds is listed below.
  c.inherit<Renderer>();
  c.field("mesh", &MeshRenderer::mesh_, "the mesh shape");
  // The name check belongs to this field description; setModel() stores its argument as given.
  c.field("model", &MeshRenderer::model_,
          "a model of assets/models drawn in place of the shape, named without \".glb\"; its "
          "colours times the material's")
      .checkedBy(checkModelName);
}

GW_REGISTER(Renderer)
GW_REGISTER(MeshRenderer)

}  // namespace gw
