// The viewpoint of the picture: the scene's current camera (Camera::current), or, when the scene
// has none, a fixed view over the scene's origin so a scene without a camera still shows.
#pragma once

#include "app/client/mat4.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace gw::client {

struct CameraPose {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool fromScene = false;  // false: the fallback view
};

CameraPose currentCamera(Scene& scene);

// The camera's projection times its view, for a window of that width / height.
Mat4 viewProjection(const CameraPose& camera, float aspect);

}  // namespace gw::client
