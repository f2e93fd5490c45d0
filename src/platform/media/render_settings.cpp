/*
 * Registers the runtime-wide drawing state and the scene component that fills it. On awake the
 * component copies its three fields into the service, so a scene that awakes later replaces the
 * sky, ambient colour and fog of an earlier one, while the quality level stays as it was.
 */
#include "platform/media/render_settings.h"
#include "platform/inspect.h"

#include <algorithm>

namespace gw {

void RenderSettings::describe(ClassBuilder<RenderSettings>& c) {
  c.field("skybox", &RenderSettings::skybox_, kCodeOwned);
  c.property("qualityLevel", &RenderSettings::qualityLevel);
  c.property("ambientColor", &RenderSettings::ambientColor);
  c.property("fog", &RenderSettings::fog);
}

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
  // An unset sky arrives as nullptr and clears the previous one.
  settings.setSkybox(skybox_.tryGet());
  settings.setAmbientColor(ambientColor_);
  settings.setFog(fog_);
}

GW_REGISTER(SceneRenderSettings)

GW_REGISTER_SERVICE(RenderSettings)

}  // namespace gw
