// WorkCamera: a side view of a machine at work, for where the chase camera, from behind, hides
// the work (a roller's drum, a cutter's head). It sits on a camera object next to its Camera.
// While `machine` is the active vehicle (Vehicles::active(), see vehicles/vehicles.h) that Camera
// is enabled, so with a depth above the chase camera's it is the picture; otherwise it is
// disabled and the picture goes back to the chase camera. Cut-scene and end cameras still take
// over when their depth is higher (the prefab cameras/work_camera uses depth 1).
//
// Each frame, after the updates, it moves towards `offset` in the machine's own space, smoothed
// by followSpeed, and looks at `lookAt`, also in the machine's space. It keeps out of walls with
// a CameraArm (camera_arm.h), the machine and what it carries excepted, and it cuts to its place
// whenever it becomes the picture.
//
// Scene fields and defaults: "machine" (required: the object with the VehicleController),
// "offset" [4.5, 4, -4] (behind and to the right, high), "lookAt" [0, 0.8, 2], "followSpeed" 5 (at
// least 0; another value is a scene error when the component is enabled, and 5 is taken). A
// machine not set or gone is a scene error, reported once; the camera then stays off. So is a
// WorkCamera on an object without a Camera, when its machine is first driven.
#pragma once

#include "platform/camera/camera_arm.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {

class Camera;

class WorkCamera : public Component {
 public:
  static void describe(ClassBuilder<WorkCamera>& c);

  GameObject* machine() const { return machine_.tryGet(); }
  void setMachine(GameObject* m) { machine_ = m; }
  Vec3 offset() const { return offset_; }
  void setOffset(Vec3 o) { offset_ = o; }
  Vec3 lookAt() const { return lookAt_; }
  void setLookAt(Vec3 p) { lookAt_ = p; }
  // Whether this camera shows its machine now (its Camera is enabled).
  bool showing() const { return showing_; }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  // Enables or disables the Camera beside it; a change only when the answer changes.
  void show(bool on);
  // The machine's controller is the active vehicle; reports an unset machine once.
  bool machineWorks();

  Ref<GameObject> machine_;
  Vec3 offset_{4.5f, 4, -4};
  Vec3 lookAt_{0, 0.8f, 2};
  float followSpeed_ = 5;
  bool showing_ = false;
  bool reported_ = false;
  bool cameraReported_ = false;
  Vec3 follow_;  // the smoothed place, before the arm pulls it in
  CameraArm arm_;
};

}  // namespace gw
