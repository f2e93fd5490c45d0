#include "platform/media/render_settings.h"

#include <algorithm>

namespace gw {

void RenderSettings::setQualityLevel(int level) {
  quality_ = std::clamp(level, 0, kMaxQualityLevel);
}

void SceneRenderSettings::describe(ClassBuilder<SceneRenderSettings>& c) {
  c.field("skybox", &SceneRenderSettings::skybox_);
  c.field("ambientColor", &SceneRenderSettings::ambientColor_);
  c.field("fog", &SceneRenderSettings::fog_);
}

void SceneRenderSettings::awake() {
  auto& settings = Runtime::current().service<RenderSettings>();
  settings.setSkybox(skybox_.tryGet());
  settings.setAmbientColor(ambientColor_);
  settings.setFog(fog_);
}

GW_REGISTER(SceneRenderSettings)

}  // namespace gw
