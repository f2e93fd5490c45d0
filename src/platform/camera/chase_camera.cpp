/*
 * Keeps a camera behind whichever vehicle is active. Each late update turns the vehicle's pose
 * into an aim (the point looked at and the seat wanted), moves the smoothed seat follow_ towards
 * the new one, lets the arm shorten the way and turns the camera to the point. reset() takes the
 * same path without smoothing, and lateUpdate() falls back on it while cut_ is set or the vehicle
 * has changed. faulty_ stops both until the fields are sound.
 */
#include "platform/camera/chase_camera.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/camera/camera.h"
#include "platform/camera/framing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"

namespace gw {
namespace {

VehicleController* activeVehicle() {
  return Runtime::current().service<Vehicles>().active();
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
  c.atLeast(0);
  c.op("Reset", &ChaseCamera::reset);
  c.op("SetTpsDistance", &ChaseCamera::setTpsDistance);
  c.op("SetTpsHeight", &ChaseCamera::setTpsHeight);
}

// The same rules as check(), but without throwing, so that onEnable() and the setters can work out
// faulty_. A rule changed here must change there too.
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
  // Tests all four fields again: a sound distance does not free the camera while followSpeed_ is
  // still bad.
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

ChaseCamera::Aim ChaseCamera::aim(const Transform& vehicle) {
  // One walk up the vehicle's parents: the same values as position() and forward().
  const WorldPose pose = vehicle.worldPose();
  const std::optional<Bounds>& extent = drawn_.of(vehicle.gameObject());
  // The middle of the drawn box, scaled but not yet rotated. Its y is dropped so that heights
  // count from the vehicle's own position. With the box centred at z -2, scale 1 and tpsDistance_
  // 6, the seat lies at z -8.
  const Vec3 middle =
      extent ? Vec3{extent->center.x * pose.scale.x, 0, extent->center.z * pose.scale.z} : Vec3{};
  Aim a;
  a.look = pose.position + pose.rotation.rotate(middle) + Vec3::up() * tpsOffset_;
  a.seat = pose.position + pose.rotation.rotate(middle - Vec3::forward() * tpsDistance_) +
           Vec3::up() * tpsHeight_;
  if (extent) {
    const Camera* camera = gameObject().getComponent<Camera>();
    const float fov = camera ? camera->fieldOfView() : 60;
    // Both points again without the vehicle's position and rotation, so the inputs of move() stay
    // the same while the vehicle only drives or turns, and the kept answer serves. The move comes
    // back in the same axes, hence the rotation before it is added.
    const Vec3 look = middle + Vec3::up() * tpsOffset_;
    const Vec3 seat = middle - Vec3::forward() * tpsDistance_ + Vec3::up() * tpsHeight_;
    a.seat += pose.rotation.rotate(framing_.move(*extent, pose.scale, look, seat, fov));
  }
  return a;
}

void ChaseCamera::place(const Aim& a, const GameObject& vehicle, float dt) {
  Transform& t = transform();
  // The arm's result is not written back to follow_, so a wall brings the camera closer without
  // disturbing the smoothing.
  t.setPosition(arm_.place(scene(), a.look, follow_, &vehicle, dt));
  // A parked vehicle with the camera settled behind it gives the same look every frame.
  const Vec3 look = a.look - t.position();
  if (!lookKnown_ || !sameBits(look, look_)) {
    look_ = look;
    lookRotation_ = lookRotation(look);
    lookKnown_ = true;
  }
  t.setRotation(lookRotation_);
}

void ChaseCamera::reset() {
  if (faulty_) return;
  VehicleController* v = activeVehicle();
  if (!v) return;
  const Aim a = aim(v->transform());
  follow_ = a.seat;
  // Without this the arm would keep an older, greater shortening, and with dt 0 it would not grow
  // back at all.
  arm_.snap();
  followed_ = v->handle();
  // Cleared only here, once a vehicle was found: a cut asked for while none is active waits for
  // one.
  cut_ = false;
  place(a, v->gameObject(), 0);
}

void ChaseCamera::onEnable() {
  // Set before the checks, because the first bad field throws. The camera then keeps still, and
  // snaps into place once the setters have made the fields sound.
  faulty_ = !fieldsValid();
  cut_ = true;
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
  VehicleController* v = activeVehicle();
  if (!v) return;
  if (cut_ || !(v->handle() == followed_)) {
    reset();
    return;
  }
  float dt = Runtime::current().clock().deltaTime();
  const Aim a = aim(v->transform());
  // Closing the same share of the gap per second whatever the frame time.
  float share = 1 - std::exp(-followSpeed_ * dt);
  // At followSpeed_ 5 and 1/60 s the share is about 0.08; two such frames close about 0.15 of the
  // gap, as one frame of 1/30 s does.
  follow_ = lerp(follow_, a.seat, share);
  place(a, v->gameObject(), dt);
}

GW_REGISTER(ChaseCamera)

}  // namespace gw
