/*
 * Advances a vehicle's speed and heading by one time step without keeping state. stepCar applies
 * throttle, then brake, then handbrake, and derives the yaw from the resulting speed, so braking
 * in a step already reduces its turn.
 */
#include "platform/vehicles/car_model.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace gw {
namespace {

float towardZero(float v, float amount) {
  // Stops at 0 rather than crossing it, so braking cannot reverse the vehicle.
  return v > 0 ? std::max(0.f, v - amount) : std::min(0.f, v + amount);
}

// Throttle pushes towards its sign up to the cap; against the motion it brakes first.
float applyThrottle(const CarParams& p, float throttle, float speed, float dt) {
  if (throttle > 0) {
    if (speed < -kStoppedSpeed) return towardZero(speed, p.brakeDeceleration * throttle * dt);
    // A speed already above the cap is kept, not cut down to it.
    if (speed >= p.maxSpeed) return speed;
    return std::min(p.maxSpeed, speed + p.acceleration * throttle * dt);
  }
  if (throttle < 0) {
    if (speed > kStoppedSpeed) return towardZero(speed, p.brakeDeceleration * -throttle * dt);
    if (speed <= -p.maxReverseSpeed) return speed;
    return std::max(-p.maxReverseSpeed, speed + p.acceleration * throttle * dt);
  }
  return speed;
}

}  // namespace

CarStep stepCar(const CarParams& p, const DriveInput& input, float speed, float dt) {
  CarStep out;
  speed = applyThrottle(p, input.throttle, speed, dt);
  speed = towardZero(speed, p.brakeDeceleration * input.brake * dt);
  if (input.handbrake) speed = towardZero(speed, p.handbrakeDeceleration * dt);
  out.speed = speed;
  out.steerAngle = input.steer * p.maxSteerAngle;
  // Reversing flips the yaw through the sign of speed. At 10 m/s, wheel base 2.5 and 35 degrees
  // this is 4 x 0.70 = 2.8 rad/s, about 3.2 degrees over 0.02 s.
  float yawRate = speed / p.wheelBase * std::tan(out.steerAngle * kDegToRad);  // rad/s
  out.yaw = yawRate * kRadToDeg * dt;
  return out;
}

}  // namespace gw
