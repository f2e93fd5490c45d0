// Joystick: an on-screen stick with a horizontal and a vertical axis in -1..1 (right and up
// positive), found by its "joystickName" ("BaseController", "HingeController"). A machine reads
// it every physics step through readJoystick(name), which reads 0, 0 when no such joystick is
// shown, so a missing or hidden stick cannot crash or drive a machine. Hiding a joystick (or
// disabling it) lets it go back to the centre.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/reflect.h"
#include "platform/ui/geometry.h"
#include "platform/ui/selectable.h"

namespace gw {

struct JoystickAxes {
  float horizontal = 0, vertical = 0;
  bool found = false;  // false: no shown joystick has that name; both axes read 0
};

class Joystick : public Selectable {
 public:
  static void describe(ClassBuilder<Joystick>& c);

  const std::string& joystickName() const { return joystickName_; }
  void setJoystickName(std::string name) { joystickName_ = std::move(name); }
  // How far the handle travels, as a share of the stick's radius (half its smaller side).
  float handleRange() const { return handleRange_; }
  void setHandleRange(float range) { handleRange_ = range; }

  float horizontal() const { return axes_.x; }
  float vertical() const { return axes_.y; }
  // Values that are not finite are refused (std::invalid_argument) and the axes stay. A vector
  // longer than 1 is scaled back onto the unit circle, keeping its direction, so each axis stays
  // in -1..1 and a diagonal push reads about 0.71 on both.
  void setAxes(float horizontal, float vertical);
  void release() { axes_ = {}; }

  // The axes for a screen point on a stick drawn in `rect`: the offset from the rect's centre
  // over the handle's travel, up positive; give it to setAxes.
  Vec2 axesAt(const ScreenRect& rect, Vec2 point) const;

  // The first shown joystick of that name in the active scene; nullptr when none. Cheap enough
  // for every physics step: no allocation.
  static Joystick* find(std::string_view name);

  void onEnable() override;
  void onDisable() override;

 private:
  std::string joystickName_;
  float handleRange_ = 1;
  Vec2 axes_;
};

// Both axes of the named joystick, or 0, 0 with found = false when none is shown.
JoystickAxes readJoystick(std::string_view name);

}  // namespace gw
