// The device's sideways tilt from SDL's accelerometer, where there is one, for the gyro steering.
#pragma once

#include <SDL.h>

#include <optional>

namespace gw::client {

class AccelerometerTilt {
 public:
  AccelerometerTilt();
  ~AccelerometerTilt();
  AccelerometerTilt(const AccelerometerTilt&) = delete;
  AccelerometerTilt& operator=(const AccelerometerTilt&) = delete;

  // -1..1, right positive; none without an accelerometer.
  std::optional<float> tilt() const;

 private:
  SDL_Sensor* sensor_ = nullptr;
};

}  // namespace gw::client
