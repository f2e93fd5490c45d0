// ChaseCamera: follows the active vehicle (Vehicles::active(), see vehicles/vehicles.h) from
// behind, on the chase camera's object next to its Camera. Each frame, after the updates, it
// moves towards the point tpsDistance behind the vehicle along its heading and tpsHeight above
// it, smoothed by followSpeed (the share of the gap closed per second grows with it; 0 holds the
// camera still), then looks at the vehicle's position raised by tpsOffset. reset() puts it on
// that point at once. With no active vehicle it stays where it is. It starts (first frame)
// snapped behind the vehicle, so a level does not open with the camera flying in.
//
// Scene fields and defaults: "tpsDistance" 6, "tpsHeight" 2, "tpsOffset" 0.5, "followSpeed" 5 (at
// least 0). Setters refuse values that are not finite (and a negative follow speed) with a
// SceneError, keeping the old value; such values from the scene are a scene error when the
// component is enabled, and the camera then does not move until they are set right.
// Operations by name: "Reset", "SetTpsDistance", "SetTpsHeight" (float argument).
#pragma once

#include "platform/component.h"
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
  bool fieldsValid() const;
  void check(const char* field, float value, bool atLeastZero) const;
  // Where the camera sits behind a vehicle at this position and heading.
  Vec3 seat(Vec3 vehiclePosition, Vec3 vehicleForward) const;

  float tpsDistance_ = 6;
  float tpsHeight_ = 2;
  float tpsOffset_ = 0.5f;
  float followSpeed_ = 5;
  bool faulty_ = false;
  // The last look direction and the rotation that looks along it.
  Vec3 look_;
  Quat lookRotation_;
  bool lookKnown_ = false;
};

}  // namespace gw
