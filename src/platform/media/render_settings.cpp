/*
 * Holds the drawing state as a service, and a component that on waking copies its scene's sky,
 * ambient colour and fog into it, leaving the quality level as it was.
 */
#include "platform/media/render_settings.h"
#include "platform/inspect.h"

#include <algorithm>

namespace gw {

void RenderSettings::describe(ClassBuilder<RenderSettings>& c) {
  c.doc("The scene's drawing state: sky material, graphics quality, ambient colour, fog.");
  c.field("skybox", &RenderSettings::skybox_, kCodeOwned, "the sky material now");
  c.property("qualityLevel", &RenderSettings::qualityLevel);
  c.property("ambientColor", &RenderSettings::ambientColor);
  c.property("fog", &RenderSettings::fog);
}

void RenderSettings::setQualityLevel(int level) {
  // A level of 9 becomes 5 and -1 becomes 0; none is refused.
  quality_ = std::clamp(level, 0, kMaxQualityLevel);
}

void SceneRenderSettings::describe(ClassBuilder<SceneRenderSettings>& c) {
  c.doc("The scene's sky, ambient colour and fog, applied when the scene loads.");
  c.field("skybox", &SceneRenderSettings::skybox_,
          gw::when("the scene loads; unset: no sky material"),
          "the sky material, an asset of the file");
  c.field("ambientColor", &SceneRenderSettings::ambientColor_, "the ambient light");
  c.field("fog", &SceneRenderSettings::fog_, "whether fog is drawn");
}

void SceneRenderSettings::awake() {
  auto& settings = Runtime::current().service<RenderSettings>();
  // Set even when the scene names no sky, as nullptr then clears the one set before. Ambient
  // colour and fog are overwritten too, with the component's defaults where nothing else was
  // given.
  settings.setSkybox(skybox_.tryGet());
  settings.setAmbientColor(ambientColor_);
  settings.setFog(fog_);
}

GW_REGISTER(SceneRenderSettings)

GW_REGISTER_SERVICE(RenderSettings)

}  // namespace gw
