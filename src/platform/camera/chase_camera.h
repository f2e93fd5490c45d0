// ChaseCamera: follows the active vehicle (Vehicles::active(), see vehicles/vehicles.h) from
// behind, on the chase camera's object next to its Camera. Each frame, after the updates, it
// moves towards the point tpsDistance behind the vehicle along its heading and tpsHeight above
// it, smoothed by followSpeed (the share of the gap closed per second grows with it; 0 holds the
// camera still), then looks at the vehicle's position raised by tpsOffset. reset() puts it on
// that point at once. With no active vehicle it stays where it is.
//
// What it frames: distance, height and offset are taken from the middle of what the vehicle
// draws (the footprint of its mesh renderers and those of the machines it carries, at the
// vehicle's own height), so a low-loader whose pivot sits at the trailer's end is still seen
// whole; and when the vehicle with its load would overflow the picture from there, the camera
// stands back and up until it fits (framing.h), looking over a tall load to the vehicle carrying
// it. A vehicle that draws nothing is followed from its position.
//
// It keeps out of walls: a CameraArm (camera_arm.h) pulls it in along the view when a solid
// collider stands between the point it looks at and its place, the vehicle and what it carries
// excepted, rises as it comes in so that it looks down on the vehicle, and lets it back out
// smoothly.
//
// It cuts rather than flies: on its first frame, when the active vehicle changes, and when it is
// shown again (enabled or its object activated), it snaps behind the vehicle as reset() does, so
// the picture never sweeps through machines and fences on its way to the new one.
//
// Scene fields and defaults: "tpsDistance" 6, "tpsHeight" 2, "tpsOffset" 0.5, "followSpeed" 5 (at
// least 0). Setters refuse values that are not finite (and a negative follow speed) with a
// SceneError, keeping the old value; such values from the scene are a scene error when the
// component is enabled, and the camera then does not move until they are set right.
// Operations by name: "Reset", "SetTpsDistance", "SetTpsHeight" (float argument).
#pragma once

#include "platform/camera/camera_arm.h"
#include "platform/camera/framing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace gw {

class ChaseCamera : public Component {
 public:
  static void describe(ClassBuilder<ChaseCamera>& c);

  float tpsDistance() const { return tpsDistance_; }
  float tpsHeight() const { return tpsHeight_; }
  float tpsOffset() const { return tpsOffset_; }
  float followSpeed() const { return followSpeed_; }
  void setTpsDistance(float distance);
  void setTpsHeight(float height);
  void setTpsOffset(float offset);
  void setFollowSpeed(float speed);

  // Snaps behind the active vehicle; nothing when there is none.
  void reset();

  void onEnable() override;
  void start() override;
  void lateUpdate() override;

 private:
  // The point the camera looks at and the place it wants, for a vehicle as it stands now.
  struct Aim {
    Vec3 look;
    Vec3 seat;
  };

  bool fieldsValid() const;
  void check(const char* field, float value, bool atLeastZero) const;
  Aim aim(const Transform& vehicle);
  // Puts the camera at its place for this aim, pulled in by the arm, looking at the aim.
  void place(const Aim& a, const GameObject& vehicle, float dt);

  float tpsDistance_ = 6;
  float tpsHeight_ = 2;
  float tpsOffset_ = 0.5f;
  float followSpeed_ = 5;
  bool faulty_ = false;
  Handle followed_;  // the vehicle followed last frame
  bool cut_ = true;  // snap at the next frame
  Vec3 follow_;      // the smoothed place, before the arm pulls it in
  CameraArm arm_;
  DrawnExtent drawn_;
  Framing framing_;
  // The last look direction and the rotation that looks along it.
  Vec3 look_;
  Quat lookRotation_;
  bool lookKnown_ = false;
};

}  // namespace gw
