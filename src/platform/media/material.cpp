/*
 * Lists a material's fields for scene data and holds the setters that look a property up by name.
 * Float properties sit in one flat list that setFloat and getFloat both scan from the front. Where
 * that list repeats a name, the first entry is the one read and changed.
 */
#include "platform/media/material.h"

#include "platform/log.h"

namespace gw {

void MaterialFloat::describe(ClassBuilder<MaterialFloat>& c) {
  c.doc("A named float property of a material.");
  c.field("name", &MaterialFloat::name, "the property (\"_Rotation\")");
  c.field("value", &MaterialFloat::value, "its value");
}

void Material::describe(ClassBuilder<Material>& c) {
  c.doc("A material asset: colour, main texture, texture offset and float properties.");
  c.field("color", &Material::color_, "the colour, [r, g, b, a]");
  c.field("mainTexture", &Material::mainTexture_,
          "the texture drawn, an asset of the file; unset: the colour alone");
  c.field("mainTextureOffset", &Material::mainTextureOffset_, "the texture's offset, [u, v]");
  c.field("floats", &Material::floats_, "named float properties");
}

void Material::setTexture(std::string_view property, Texture* t) {
  if (property == kMainTexture) {
    setMainTexture(t);
    return;
  }
  Log::warning("material " + name() + " has no texture property \"" + std::string(property) + "\"");
}

void Material::setMainTextureOffset(Uv offset) {
  // The list starts out empty while no offset is set, so it must have both elements before they
  // are written.
  mainTextureOffset_.resize(2);
  mainTextureOffset_[0] = offset.x;
  mainTextureOffset_[1] = offset.y;
}

void Material::setFloat(std::string_view property, float value) {
  for (MaterialFloat& f : floats_) {
    if (f.name == property) {
      f.value = value;
      return;
    }
  }
  floats_.push_back(MaterialFloat{std::string(property), value});
}

float Material::getFloat(std::string_view property, float def) const {
  for (const MaterialFloat& f : floats_) {
    if (f.name == property) return f.value;
  }
  // A name that is not in the list reads as def, and nothing is added for it.
  return def;
}

GW_REGISTER(Material)

}  // namespace gw
