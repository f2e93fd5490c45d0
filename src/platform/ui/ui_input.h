// UiInput: the one path by which player input reaches widgets, used alike by the desktop client
// (pointer and touch) and by input scripts. Input reaches a widget only while it is shown (object
// active in hierarchy, component enabled) and interactable; anything else fails with an error
// naming the widget: "button /Canvas/Menu/Play is hidden", "... is not clickable",
// "/Canvas/Menu/Play is not a button". Letting go (releasing a held button or a joystick) always
// works, so nothing stays held.
//
// The client clicks by position: hitTest finds the widget under a screen point; the widgets'
// valueAt/axesAt turn a drag into a value for setSliderValue, setScrollbarValue, dragJoystick.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/selectable.h"

namespace gw {

class Canvas;
class Scene;

struct [[nodiscard]] UiResult {
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

struct UiInput {
  // Clicks the button: calls its onClick. Fails when the bound operation raised, too.
  static UiResult press(GameObject& obj);
  // A held press and its release (onPointerDown, onPointerUp).
  static UiResult pointerDown(GameObject& obj);
  static UiResult pointerUp(GameObject& obj);
  // Sets the value as the player would (in range, notifying on change); NaN and infinities fail
  // and change nothing.
  static UiResult setSliderValue(GameObject& obj, float value);
  static UiResult setScrollbarValue(GameObject& obj, float value);
  // Holds the joystick at these axes (see Joystick::setAxes), until released.
  static UiResult dragJoystick(GameObject& obj, float horizontal, float vertical);
  static UiResult releaseJoystick(GameObject& obj);

  // The widget that a press at `point` reaches on a screen of this size: the topmost widget
  // there that catches the pointer (a selectable, an image, a panel with a background), passed up
  // to the nearest selectable on it or above it. nullptr when that selectable is not
  // interactable or there is none: a locked button or a panel on top blocks what lies below.
  static Selectable* hitTest(Scene& scene, Vec2 point, ScreenSize screen);
  // The same among the scene's canvases as canvasesInDrawOrder gives them, for a caller testing
  // many points of a scene that does not change in between.
  static Selectable* hitTest(const std::vector<Canvas*>& canvases, Vec2 point, ScreenSize screen);
};

}  // namespace gw
