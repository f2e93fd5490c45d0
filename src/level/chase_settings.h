// Chase-camera settings: the third-person distance and height that the bootstrap and the mission
// scripts give the chase camera, each named pair once.
#pragma once

namespace level {

struct ChaseSetting {
  float distance;
  float height;
};

// The tunnel levels' first drive, chosen by level (level_exceptions.h).
inline constexpr ChaseSetting kPickupChase{6, 2.5f};           // the pickup by the site office
inline constexpr ChaseSetting kLongMachineChase{10.5f, 3.5f};  // the long machines
inline constexpr ChaseSetting kHighChase{8, 5};

// The mission scripts' three settings, applied after a reset of the camera.
inline constexpr ChaseSetting kChaseNear{6.5f, 1.5f};
inline constexpr ChaseSetting kChaseRaised{7, 2.5f};
inline constexpr ChaseSetting kChaseFar{7.5f, 2.2f};

}  // namespace level
