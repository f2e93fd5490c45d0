/*
 * Shows one machine from a fixed place in its own space for as long as it is the active vehicle.
 * Each late update asks machineWorks(), switches the Camera on the same object to match, and only
 * then, if the machine works, moves the camera. showing_ carries the last answer to the next
 * frame, so that a change from off to on is seen and becomes a cut instead of a glide.
 */
#include "platform/camera/work_camera.h"

#include <cmath>
#include <string>

#include "platform/camera/camera.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"

namespace gw {

void WorkCamera::describe(ClassBuilder<WorkCamera>& c) {
  c.doc(
      "A side view of a machine at work: while machine is the driven vehicle, the Camera beside "
      "it is the picture, following from offset and looking at lookAt, both in the machine's "
      "space.");
  c.besides({"Camera"});
  c.field("machine", &WorkCamera::machine_, kRequired,
          "the machine whose work it shows, shown while it is the driven vehicle");
  c.needs({"VehicleController"});
  c.field("offset", &WorkCamera::offset_,
          "where it stands, in the machine's space (x right, y up, z forward); default 4.5, 4, -4");
  c.field("lookAt", &WorkCamera::lookAt_,
          "the point it looks at, in the machine's space; default 0, 0.8, 2");
  c.field("followSpeed", &WorkCamera::followSpeed_,
          "how fast it catches up, per second, at least 0; default 5");
  c.atLeast(0);
}

void WorkCamera::onEnable() {
  // The negated comparison also catches NaN, which fails every ordering; isfinite() adds infinity.
  if (!(followSpeed_ >= 0) || !std::isfinite(followSpeed_)) {
    Log::sceneError("WorkCamera.followSpeed on " + gameObject().path() +
                    ": must be a finite number of at least 0 (got " + std::to_string(followSpeed_) +
                    "); taken as 5");
    followSpeed_ = 5;
  }
  // Forgetting the last answer makes the next late update with a working machine a cut.
  showing_ = false;
  show(false);
}

void WorkCamera::onDisable() {
  show(false);
}

bool WorkCamera::machineWorks() {
  GameObject* m = machine_.tryGet();
  if (!m) {
    // reported_ is never cleared, so a machine set later and lost again is not reported a second
    // time.
    if (!reported_) {
      reported_ = true;
      Log::sceneError("WorkCamera.machine on " + gameObject().path() +
                      ": not set or gone; the camera stays off");
    }
    return false;
  }
  VehicleController* active = Runtime::current().service<Vehicles>().active();
  return active && &active->gameObject() == m;
}

void WorkCamera::show(bool on) {
  Camera* camera = gameObject().getComponent<Camera>();
  if (!camera) {
    if (on && !cameraReported_) {
      cameraReported_ = true;
      Log::sceneError("WorkCamera on " + gameObject().path() +
                      ": no Camera on its object; its machine's work is not shown");
    }
    return;
  }
  // Compares with the Camera's real state, so one switched by other code is set right at the next
  // late update.
  if (camera->enabled() != on) camera->setEnabled(on);
}

void WorkCamera::lateUpdate() {
  const bool works = machineWorks();
  // Must be worked out before showing_ takes the new answer. follow_ is not updated while the
  // machine is idle, so gliding on from it would start at an old place.
  const bool cut = works && !showing_;
  showing_ = works;
  show(works);
  if (!works) return;
  const GameObject& m = *machine_.tryGet();
  const Transform& mt = m.transform();
  const float dt = Runtime::current().clock().deltaTime();
  const Vec3 seat = mt.transformPoint(offset_);
  const Vec3 look = mt.transformPoint(lookAt_);
  if (cut) {
    follow_ = seat;
    arm_.snap();
  } else {
    follow_ = lerp(follow_, seat, 1 - std::exp(-followSpeed_ * dt));
  }
  Transform& t = transform();
  t.setPosition(arm_.place(scene(), look, follow_, &m, dt));
  // Taken from the position after the arm has moved it; the direction from follow_ would miss the
  // point once the arm climbs.
  t.setRotation(lookRotation(look - t.position()));
}

GW_REGISTER(WorkCamera)

}  // namespace gw
