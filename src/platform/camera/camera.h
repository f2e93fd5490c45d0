// Camera: a viewpoint the client draws the scene from, at its object's transform. The picture
// comes from the current camera of the scene: among cameras whose component is enabled and whose
// object is active in hierarchy, the one with the highest depth; on equal depths the one
// activated most recently (component enabled or object activated). Headless runs keep the same
// choice; only nothing is drawn.
//
// Scene fields and defaults: "depth" 0, "fieldOfView" 60 (vertical, degrees, above 0 and below
// 180), "nearClip" 0.3, "farClip" 1000 (0 < near < far), "clearColor". A camera with values out of
// range is a scene error when it is enabled, and it is never the current camera until enabled
// again with sound values.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace gw {

class Camera : public Component {
 public:
  static void describe(ClassBuilder<Camera>& c);

  // The scene's current camera; nullptr when no camera qualifies.
  static Camera* current(Scene& scene);

  float depth() const { return depth_; }
  float fieldOfView() const { return fieldOfView_; }
  float nearClip() const { return nearClip_; }
  float farClip() const { return farClip_; }
  Color clearColor() const { return clearColor_; }
  // Each refuses a value that breaks the ranges above with a SceneError, keeping the old one.
  void setDepth(float depth);
  void setFieldOfView(float degrees);
  void setClipPlanes(float nearClip, float farClip);
  void setClearColor(Color c) { clearColor_ = c; }

  void onEnable() override;
  void onDisable() override;

 private:
  float depth_ = 0;
  float fieldOfView_ = 60;
  float nearClip_ = 0.3f;
  float farClip_ = 1000;
  Color clearColor_{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace gw
