// RenderSettings: the drawing state that is not tied to one object: the sky material, the
// graphics quality level, the ambient colour and fog. The client reads it each frame. It lives
// with the runtime; a sky material belongs to its scene and reads as absent once that scene is
// unloaded. SceneRenderSettings lets scene data set the look when the scene starts.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/media/material.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace gw {

class RenderSettings : public Service {
 public:
  static constexpr int kMaxQualityLevel = 5;

  static void describe(ClassBuilder<RenderSettings>& c);

  explicit RenderSettings(Runtime& /*runtime*/) {}

  // The sky material, or nullptr when none is set or its scene is gone.
  Material* skybox() const { return skybox_.tryGet(); }
  void setSkybox(Material* m) { skybox_ = m; }
  // 0..5, clamped.
  int qualityLevel() const { return quality_; }
  void setQualityLevel(int level);
  Color ambientColor() const { return ambient_; }
  void setAmbientColor(Color c) { ambient_ = c; }
  bool fog() const { return fog_; }
  void setFog(bool on) { fog_ = on; }

 private:
  Ref<Material> skybox_;
  int quality_ = 2;
  Color ambient_ = {0.5f, 0.5f, 0.55f, 1};
  bool fog_ = false;
};

// Applies a scene's sky, ambient colour and fog when it awakes.
class SceneRenderSettings : public Component {
 public:
  static void describe(ClassBuilder<SceneRenderSettings>& c);
  void awake() override;

 private:
  Ref<Material> skybox_;
  Color ambientColor_ = {0.5f, 0.5f, 0.55f, 1};
  bool fog_ = false;
};

}  // namespace gw
