// VehicleController: a drivable vehicle on an object with a Rigidbody. Each physics step, while
// its engine runs and its body is dynamic, it takes the driving input (when it is the active
// vehicle, see vehicles.h; otherwise no input, so it coasts), runs the car model (car_model.h) on
// the speed along its heading as the body moves now, turns the heading and writes the body's
// velocity; the physics then integrates it, applies drag and pushes the body out of walls (which
// lowers the speed the next step starts from). With the engine off, or a kinematic body, it
// writes nothing: the body coasts with its drag, or stays where code puts it.
//
// Scene fields and defaults: "maxSpeed" 60 (km/h), "maxReverseSpeed" 20 (km/h), "acceleration" 6
// (m/s^2), "brakeDeceleration" 12 (m/s^2), "handbrakeDeceleration" 20 (m/s^2), "maxSteerAngle" 35
// (degrees, below 90), "wheelBase" 2.5 (m, above 0), "engineRunning" true. A value out of range
// is a scene error when the controller is enabled; the vehicle then does not drive.
// Operations by name: "StartEngine", "KillEngine".
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/vehicles/car_model.h"
#include "platform/vehicles/vehicles.h"

namespace gw {

class Rigidbody;

class VehicleController : public Component {
 public:
  static void describe(ClassBuilder<VehicleController>& c);

  // Starting also makes this the most recent vehicle for the active-vehicle rule, even when the
  // engine already runs.
  void startEngine();
  void killEngine();
  bool engineRunning() const { return engineRunning_; }

  // km/h: the magnitude of the body's velocity x 3.6. 0 with no body, or a kinematic one (code
  // places it; its stored velocity is not motion).
  float currentSpeed() const;
  // m/s along the heading, negative when reversing; 0 as currentSpeed is.
  float forwardSpeed() const;
  // What the last physics step took: zero input and angle unless this vehicle drove then.
  const DriveInput& input() const { return input_; }
  float steerAngle() const { return steerAngle_; }  // degrees, positive right
  bool isActiveVehicle() const;

  float maxSpeed() const { return maxSpeed_; }                // km/h
  float maxReverseSpeed() const { return maxReverseSpeed_; }  // km/h
  float acceleration() const { return acceleration_; }
  float brakeDeceleration() const { return brakeDeceleration_; }
  float handbrakeDeceleration() const { return handbrakeDeceleration_; }
  float maxSteerAngle() const { return maxSteerAngle_; }
  float wheelBase() const { return wheelBase_; }

  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

 private:
  void validate() const;
  CarParams params() const;
  // The body on this object, or nullptr.
  Rigidbody* findBody() const;
  void idle();

  float maxSpeed_ = 60;
  float maxReverseSpeed_ = 20;
  float acceleration_ = 6;
  float brakeDeceleration_ = 12;
  float handbrakeDeceleration_ = 20;
  float maxSteerAngle_ = 35;
  float wheelBase_ = 2.5f;
  bool engineRunning_ = true;

  Vehicles* vehicles_ = nullptr;
  mutable Ref<Rigidbody> body_;  // a cache of findBody()
  bool faulty_ = false;
  bool reportedNoBody_ = false;
  DriveInput input_;
  float steerAngle_ = 0;
};

}  // namespace gw
