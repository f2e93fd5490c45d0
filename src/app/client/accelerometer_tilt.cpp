#include "app/client/accelerometer_tilt.h"

#include <algorithm>

namespace gw::client {
namespace {

// How far the device tilts, in m/s^2 of sideways gravity, for a full turn.
constexpr float kFullTiltAccel = 5;

}  // namespace

AccelerometerTilt::AccelerometerTilt() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        sensor_ = SDL_SensorOpen(i);
        break;
      }
    }
  }
}

AccelerometerTilt::~AccelerometerTilt() {
  if (sensor_) SDL_SensorClose(sensor_);
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::optional<float> AccelerometerTilt::tilt() const {
  if (!sensor_) return std::nullopt;
  float data[3] = {0, 0, 0};
  if (SDL_SensorGetData(sensor_, data, 3) != 0) return 0.f;
  // Landscape: leaning the device's top to the right shows as gravity along its y axis.
  return std::clamp(data[1] / kFullTiltAccel, -1.f, 1.f);
}

}  // namespace gw::client
