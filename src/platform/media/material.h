// Material: the surface look the client draws: a colour, a main texture with an offset, and
// named float properties ("_Rotation" turns a sky). Scenes declare materials as assets and
// renderers share them, so a change shows on every renderer that uses the material.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"
#include "platform/media/texture.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {

struct MaterialFloat {
  std::string name;
  float value = 0;
  static void describe(ClassBuilder<MaterialFloat>& c);
};

class Material : public Asset {
 public:
  // The texture property name of the main texture.
  static constexpr std::string_view kMainTexture = "_MainTex";

  static void describe(ClassBuilder<Material>& c);

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  // The main texture, or nullptr when none is set or it is gone.
  Texture* mainTexture() const { return mainTexture_.tryGet(); }
  void setMainTexture(Texture* t) { mainTexture_ = t; }
  // Only "_MainTex" exists; another name is warned about and ignored, as the engine does.
  void setTexture(std::string_view property, Texture* t);

  Uv mainTextureOffset() const { return uvOf(mainTextureOffset_, Uv{}); }
  void setMainTextureOffset(Uv offset);

  // A property's first set stores its name; later sets of it do not allocate.
  void setFloat(std::string_view property, float value);
  float getFloat(std::string_view property, float def = 0) const;
  const std::vector<MaterialFloat>& floats() const { return floats_; }

 private:
  Color color_ = Color::white();
  Ref<Texture> mainTexture_;
  std::vector<float> mainTextureOffset_;
  std::vector<MaterialFloat> floats_;
};

}  // namespace gw
