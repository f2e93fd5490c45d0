// The driving model of a vehicle, one physics step at a time: how throttle, brake, handbrake and
// steering change the speed along the vehicle's heading and turn the heading. A bicycle model:
// the yaw rate is speed / wheel base x tan(steering angle). Kept apart from the component so the
// numbers can be checked on their own.
#pragma once

#include "platform/vehicles/vehicles.h"

namespace gw {

struct CarParams {
  float maxSpeed = 60 / 3.6f;         // m/s
  float maxReverseSpeed = 20 / 3.6f;  // m/s
  float acceleration = 6;             // m/s^2
  float brakeDeceleration = 12;       // m/s^2
  float handbrakeDeceleration = 20;   // m/s^2
  float maxSteerAngle = 35;           // degrees
  float wheelBase = 2.5f;             // m
};

struct CarStep {
  float speed = 0;       // signed speed along the heading after the step, m/s
  float steerAngle = 0;  // degrees, positive right
  float yaw = 0;         // heading change over the step, degrees, positive right
};

// Below this a vehicle counts as stopped: negative throttle then reverses instead of braking.
inline constexpr float kStoppedSpeed = 0.05f;

// speed: the signed speed along the heading now (m/s); input already clamped.
CarStep stepCar(const CarParams& p, const DriveInput& input, float speed, float dt);

}  // namespace gw
