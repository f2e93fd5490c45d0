// DrivingControls: the on-screen driving controls of the vehicle input mode, and the keys that
// do the same. Touch buttons: accelerate, brake, left, right, handbrake. Steering wheel: a wheel
// dragged sideways, with the pedals. Gyro: the device's tilt where the host reads a tilt sensor,
// else tilt emulated by the steering keys, with the pedals. While the scene shows the walking
// controls instead, the arrows and pedals walk the on-foot character. Everything goes through
// PlayerInput, which delivers only what the shown panels carry. Input is written only while
// something is held and once when it is let go, so a script's driving is not overwritten by idle
// controls.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime.h"
#include "platform/ui/geometry.h"
#include "platform/vehicles/vehicles.h"

namespace gw::client {

// The driving keys held now, as the host reads them (W A S D or the arrows, and Space).
struct DriveKeys {
  bool forward = false, back = false, left = false, right = false, handbrake = false;
};

class DrivingControls {
 public:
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

  // The device's sideways tilt, -1..1 with right positive, where the host has a tilt sensor;
  // none, and the gyro mode's tilt is emulated by the steering keys.
  void setDeviceTilt(std::optional<float> tilt) { deviceTilt_ = tilt; }

  // Combines the controls and the keys into the vehicle's or character's input; dt in seconds.
  void apply(Runtime& rt, const DriveKeys& keys, float dt);

  void draw(ImDrawList& dl, ImFont* font) const;
  // Draws the shown controls and adds where they are to keepClear, so nothing is drawn over them.
  void drawKeepingClear(ImDrawList& dl, ImFont* font, std::vector<ScreenRect>& keepClear) const;
  // Where the shown controls are.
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

  std::array<Slot, kControlCount> slots_{};
  VehicleInputMode mode_ = VehicleInputMode::TouchButtons;
  bool shown_ = false;
  bool wasDriving_ = false;
  bool wasWalking_ = false;
  float tilt_ = 0;  // emulated tilt, -1..1
  std::optional<float> deviceTilt_;
};

}  // namespace gw::client
