/*
 * Chooses the viewpoint for the picture, from the scene's camera or a fixed fallback, and turns
 * such a pose into a single matrix.
 */
#include "app/client/camera_source.h"

#include "platform/camera/camera.h"
#include "platform/object.h"

namespace gw::client {

CameraPose currentCamera(Scene& scene) {
  CameraPose pose;
  if (Camera* cam = Camera::current(scene)) {
    const Transform& t = cam->gameObject().transform();
    pose.position = t.position();
    pose.rotation = t.rotation();
    pose.fieldOfView = cam->fieldOfView();
    pose.nearClip = cam->nearClip();
    pose.farClip = cam->farClip();
    pose.fromScene = true;
    return pose;
  }
  pose.position = {0, 12, -20};
  // The view from 12 up and 20 back is aimed at the origin; lens and clip values stay at the
  // CameraPose defaults.
  pose.rotation = lookRotation(Vec3{0, 0, 0} - pose.position);
  return pose;
}

Mat4 viewProjection(const CameraPose& camera, float aspect) {
  return Mat4::perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) *
         Mat4::view(camera.position, camera.rotation);
}

}  // namespace gw::client
