// The keyboard's second key set: I J K L hold the "BaseController" stick and T F G H the
// "HingeController" stick, through the same input path as a finger, so a hidden stick does not
// react. A stick is let go once when its keys are released.
#pragma once

#include <SDL.h>

#include <array>

namespace gw::client {

class JoystickKeys {
 public:
  void apply(const Uint8* keys);
  void releaseAll();

 private:
  std::array<bool, 2> held_{};     // this stick is held by the keys
  std::array<bool, 2> pressed_{};  // its keys were down last frame
};

}  // namespace gw::client
