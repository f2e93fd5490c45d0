#include "platform/camera/chase_camera.h"

#include <cmath>
#include <string>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"

namespace gw {
namespace {

Transform* activeVehicle() {
  VehicleController* v = Runtime::current().service<Vehicles>().active();
  return v ? &v->transform() : nullptr;
}

}  // namespace

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
  c.doc(
      "Follows the active vehicle from behind at a distance and height; Reset snaps it behind the "
      "vehicle.");
  c.field("tpsDistance", &ChaseCamera::tpsDistance_, "distance behind the vehicle");
  c.field("tpsHeight", &ChaseCamera::tpsHeight_, "height above the vehicle");
  c.field("tpsOffset", &ChaseCamera::tpsOffset_,
          "height of the point looked at, above the vehicle");
  c.field("followSpeed", &ChaseCamera::followSpeed_, "how fast it catches up, per second");
  c.op("Reset", &ChaseCamera::reset);
  c.op("SetTpsDistance", &ChaseCamera::setTpsDistance);
  c.op("SetTpsHeight", &ChaseCamera::setTpsHeight);
}

bool ChaseCamera::fieldsValid() const {
  return std::isfinite(tpsDistance_) && std::isfinite(tpsHeight_) && std::isfinite(tpsOffset_) &&
         std::isfinite(followSpeed_) && followSpeed_ >= 0;
}

void ChaseCamera::check(const char* field, float value, bool atLeastZero) const {
  if (std::isfinite(value) && (!atLeastZero || value >= 0)) return;
  throw SceneError(std::string("ChaseCamera.") + field + " on " + gameObject().path() +
                   ": must be a finite number" + (atLeastZero ? " of at least 0" : "") + " (got " +
                   std::to_string(value) + ")");
}

void ChaseCamera::setTpsDistance(float distance) {
  check("tpsDistance", distance, false);
  tpsDistance_ = distance;
  faulty_ = !fieldsValid();
}

void ChaseCamera::setTpsHeight(float height) {
  check("tpsHeight", height, false);
  tpsHeight_ = height;
  faulty_ = !fieldsValid();
}

void ChaseCamera::setTpsOffset(float offset) {
  check("tpsOffset", offset, false);
  tpsOffset_ = offset;
  faulty_ = !fieldsValid();
}

void ChaseCamera::setFollowSpeed(float speed) {
  check("followSpeed", speed, true);
  followSpeed_ = speed;
  faulty_ = !fieldsValid();
}

Vec3 ChaseCamera::seat(Vec3 vehiclePosition, Vec3 vehicleForward) const {
  return vehiclePosition - vehicleForward * tpsDistance_ + Vec3::up() * tpsHeight_;
}

void ChaseCamera::reset() {
  if (faulty_) return;
  Transform* v = activeVehicle();
  if (!v) return;
  Vec3 p = v->position();
  Transform& t = transform();
  t.setPosition(seat(p, v->forward()));
  t.setRotation(lookRotation(p + Vec3::up() * tpsOffset_ - t.position()));
}

void ChaseCamera::onEnable() {
  faulty_ = !fieldsValid();
  check("tpsDistance", tpsDistance_, false);
  check("tpsHeight", tpsHeight_, false);
  check("tpsOffset", tpsOffset_, false);
  check("followSpeed", followSpeed_, true);
}

void ChaseCamera::start() {
  reset();
}

void ChaseCamera::lateUpdate() {
  if (faulty_) return;
  Transform* v = activeVehicle();
  if (!v) return;
  float dt = Runtime::current().clock().deltaTime();
  // One walk up the vehicle's parents for both: the same values as position() and forward().
  const WorldPose vehicle = v->worldPose();
  const Vec3 p = vehicle.position;
  Transform& t = transform();
  // Closing the same share of the gap per second whatever the frame time.
  float share = 1 - std::exp(-followSpeed_ * dt);
  t.setPosition(lerp(t.position(), seat(p, vehicle.rotation.rotate(Vec3::forward())), share));
  // A parked vehicle with the camera settled behind it gives the same look every frame.
  const Vec3 look = p + Vec3::up() * tpsOffset_ - t.position();
  if (!lookKnown_ || !sameBits(look, look_)) {
    look_ = look;
    lookRotation_ = lookRotation(look);
    lookKnown_ = true;
  }
  t.setRotation(lookRotation_);
}

GW_REGISTER(ChaseCamera)

}  // namespace gw
