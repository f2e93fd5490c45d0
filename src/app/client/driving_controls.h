// DrivingControls: the on-screen driving controls of the vehicle input mode, and the keys that
// do the same. Touch buttons: accelerate, brake, left, right, handbrake. Steering wheel: a wheel
// dragged sideways, with the pedals. Gyro: the device's tilt where SDL reports an accelerometer,
// else tilt emulated by the steering keys, with the pedals. While the scene shows the walking
// controls instead, the arrows and pedals walk the on-foot character. Everything goes through
// PlayerInput, which delivers only what the shown panels carry. Input is written only while
// something is held and once when it is let go, so a script's driving is not overwritten by idle
// controls.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <array>
#include <cstdint>

#include "platform/runtime.h"
#include "platform/ui/geometry.h"
#include "platform/vehicles/vehicles.h"

namespace gw::client {

class DrivingControls {
 public:
  DrivingControls();
  ~DrivingControls();
  DrivingControls(const DrivingControls&) = delete;
  DrivingControls& operator=(const DrivingControls&) = delete;

  // Once a frame before input: shows the driving controls while the driving panel shows and the
  // active vehicle's engine runs, the walking controls while the walking panel shows and a
  // character is active, and lays them out for the mode and the screen.
  void layout(Runtime& rt, ScreenSize screen);
  bool shown() const { return shown_; }

  // Fingers and the mouse on the controls; down is false when the point misses them.
  bool down(int64_t id, Vec2 point);
  void move(int64_t id, Vec2 point);
  void up(int64_t id);
  void releaseAll();

  // Combines the controls and the keys into the vehicle's or character's input; dt in seconds.
  void apply(Runtime& rt, const Uint8* keys, float dt);

  void draw(ImDrawList& dl, ImFont* font) const;
  // Where the shown controls are, so nothing is drawn over them.
  int rectCount() const;
  ScreenRect rect(int i) const;

 private:
  enum Control { Accelerate, Brake, Left, Right, Handbrake, Wheel, kControlCount };
  struct Slot {
    ScreenRect rect;
    bool shown = false;
    int64_t holder = 0;
    bool held = false;
    float dragX = 0;  // the wheel: where the finger is
  };

  float sensorTilt() const;  // -1..1, right positive

  std::array<Slot, kControlCount> slots_{};
  VehicleInputMode mode_ = VehicleInputMode::TouchButtons;
  bool shown_ = false;
  bool wasDriving_ = false;
  bool wasWalking_ = false;
  float tilt_ = 0;  // emulated tilt, -1..1
  SDL_Sensor* sensor_ = nullptr;
};

}  // namespace gw::client
