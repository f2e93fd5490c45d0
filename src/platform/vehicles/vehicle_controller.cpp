/*
 * Drives a Rigidbody as a car: on each fixed step with the engine running it takes the body's
 * speed along its heading, passes it with the input through stepCar() and writes heading and
 * velocity back. Enabling puts the controller forward as the active vehicle and then checks its
 * fields; a failed check keeps it from driving. The input itself stays in Vehicles, and a
 * controller that is not the active one steps with zero input.
 */
#include "platform/vehicles/vehicle_controller.h"

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"

namespace gw {
namespace {

constexpr float kKmhPerMs = 3.6f;

// Infinity passes a test such as value >= 0, so finiteness is checked apart from ok; a NaN fails
// both. The throw ends validate() at the first bad field.
void require(const VehicleController& v, const char* field, float value, bool ok,
             const char* rule) {
  if (ok && std::isfinite(value)) return;
  throw SceneError(std::string("VehicleController.") + field + " on " + v.gameObject().path() +
                   ": must be " + rule + " (got " + std::to_string(value) + ")");
}

}  // namespace

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
  c.doc(
      "A drivable vehicle on a rigid body: start and kill engine, enable, speed; the driving input "
      "reaches the controller most recently enabled or started that is still enabled and active.");
  c.field("maxSpeed", &VehicleController::maxSpeed_, "top speed forward, km/h");
  c.field("maxReverseSpeed", &VehicleController::maxReverseSpeed_, "top speed backward, km/h");
  c.field("acceleration", &VehicleController::acceleration_,
          "m/s^2 gained at full throttle");
  c.field("brakeDeceleration", &VehicleController::brakeDeceleration_,
          "m/s^2 lost braking");
  c.field("handbrakeDeceleration", &VehicleController::handbrakeDeceleration_,
          "m/s^2 lost on the handbrake");
  c.field("maxSteerAngle", &VehicleController::maxSteerAngle_,
          "the wheels' largest angle in degrees");
  c.field("wheelBase", &VehicleController::wheelBase_,
          "distance between the axles; sets the turning circle");
  c.field("engineRunning", &VehicleController::engineRunning_, "the engine runs at start");
  c.property("speed", &VehicleController::forwardSpeed);
  c.op("StartEngine", &VehicleController::startEngine);
  c.op("KillEngine", &VehicleController::killEngine);
}

void VehicleController::startEngine() {
  engineRunning_ = true;
  Runtime::current().service<Vehicles>().touchVehicle(*this);
}

void VehicleController::killEngine() {
  engineRunning_ = false;
  // Clears the readings now instead of at the next physics step; the body's velocity is left
  // alone, so the vehicle rolls on.
  idle();
}

Rigidbody* VehicleController::findBody() const {
  if (Rigidbody* b = body_.tryGet()) return b;
  // Looked up again while the cached reference is dead or unset, so a body added later is found.
  body_ = gameObject().getComponent<Rigidbody>();
  return body_.tryGet();
}

float VehicleController::currentSpeed() const {
  const Rigidbody* b = findBody();
  if (!b || b->isKinematic()) return 0;
  return b->velocity().length() * kKmhPerMs;
}

// Unlike currentSpeed(), this is signed and in m/s: a body sliding straight sideways gives 0 here
// but not there.
float VehicleController::forwardSpeed() const {
  const Rigidbody* b = findBody();
  if (!b || b->isKinematic()) return 0;
  return dot(b->velocity(), transform().forward());
}

bool VehicleController::isActiveVehicle() const {
  return Runtime::current().service<Vehicles>().active() == this;
}

void VehicleController::validate() const {
  require(*this, "maxSpeed", maxSpeed_, maxSpeed_ >= 0, "at least 0");
  require(*this, "maxReverseSpeed", maxReverseSpeed_, maxReverseSpeed_ >= 0, "at least 0");
  require(*this, "acceleration", acceleration_, acceleration_ >= 0, "at least 0");
  require(*this, "brakeDeceleration", brakeDeceleration_, brakeDeceleration_ >= 0, "at least 0");
  require(*this, "handbrakeDeceleration", handbrakeDeceleration_, handbrakeDeceleration_ >= 0,
          "at least 0");
  require(*this, "maxSteerAngle", maxSteerAngle_, maxSteerAngle_ >= 0 && maxSteerAngle_ < 90,
          "at least 0 and below 90");
  require(*this, "wheelBase", wheelBase_, wheelBase_ > 0, "above 0");
}

// The car model takes m/s, so the two speeds are converted: 60 km/h becomes about 16.67 m/s and 20
// km/h about 5.56.
CarParams VehicleController::params() const {
  return CarParams{maxSpeed_ / kKmhPerMs,
                   maxReverseSpeed_ / kKmhPerMs,
                   acceleration_,
                   brakeDeceleration_,
                   handbrakeDeceleration_,
                   maxSteerAngle_,
                   wheelBase_};
}

void VehicleController::onEnable() {
  faulty_ = true;  // until every check below has passed
  reportedNoBody_ = false;
  vehicles_ = &Runtime::current().service<Vehicles>();
  // Comes before validate(), which throws on a bad field: such a vehicle still becomes the most
  // recent one, while faulty_ stays true and fixedUpdate() leaves its body alone.
  vehicles_->touchVehicle(*this);
  validate();
  faulty_ = false;
}

void VehicleController::onDisable() {
  idle();
}

void VehicleController::idle() {
  input_ = {};
  steerAngle_ = 0;
}

void VehicleController::fixedUpdate() {
  // Comes before the early returns, so a step that does not drive reports zero input and a
  // straight wheel.
  idle();
  if (faulty_ || !engineRunning_) return;
  Rigidbody* b = findBody();
  if (!b) {
    if (!reportedNoBody_) {
      reportedNoBody_ = true;
      Log::sceneError("VehicleController on " + gameObject().path() +
                      ": needs a Rigidbody on the same object; it does not drive");
    }
    return;
  }
  if (b->isKinematic() || !b->inWorld()) return;

  if (vehicles_->active() == this) input_ = vehicles_->driveInput();
  Transform& t = transform();
  Quat rotation = t.rotation();
  Vec3 up = rotation.rotate(Vec3::up());
  Vec3 v = b->velocity();
  CarStep step = stepCar(params(), input_, dot(v, rotation.rotate(Vec3::forward())),
                         static_cast<float>(Clock::kFixedDeltaTime));
  steerAngle_ = step.steerAngle;
  if (step.yaw != 0) {
    // The turn is about the vehicle's own up, so up stays valid below, and the velocity is written
    // along the new heading. For a body moving 10 m/s forward, 3 sideways and -2 along up, the 10
    // goes into stepCar(), the 3 is dropped and the -2 is kept.
    rotation = Quat::angleAxis(step.yaw, up) * rotation;
    b->moveRotation(rotation);
  }
  // Wheels grip: sideways motion is dropped; motion along the vehicle's up (falling) is kept.
  b->setVelocity(rotation.rotate(Vec3::forward()) * step.speed + up * dot(v, up));
}

GW_REGISTER(VehicleController)

}  // namespace gw
