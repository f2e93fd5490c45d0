// Button: a clickable widget. A click calls "onClick"; a press held down calls "onPointerDown"
// and its release "onPointerUp" (for hold-to-act controls such as a handbrake). "label" is
// optional text the client draws centred on the button's "color".
#pragma once

#include <string>
#include <utility>

#include "platform/binding.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/selectable.h"

namespace gw {

class Button : public Selectable {
 public:
  static void describe(ClassBuilder<Button>& c);

  // Calls onClick when the button is reachable (shown and interactable). False when it is not,
  // or when the bound operation raised (logged as a scene error).
  bool click();
  // Starts a held press (calls onPointerDown) when reachable; false otherwise or when it raised.
  bool pointerDown();
  // Ends a held press (calls onPointerUp) even if the button was hidden meanwhile, so a held
  // control is always let go; false when there was no held press or the operation raised.
  bool pointerUp();
  bool held() const { return held_; }
  // Whether holding it does anything beyond the click that may end the hold.
  bool actsWhileHeld() const { return onPointerDown_.isSet() || onPointerUp_.isSet(); }

  const Binding& onClick() const { return onClick_; }
  void setOnClick(Binding b) { onClick_ = std::move(b); }
  void setOnPointerDown(Binding b) { onPointerDown_ = std::move(b); }
  void setOnPointerUp(Binding b) { onPointerUp_ = std::move(b); }
  const std::string& label() const { return label_; }
  void setLabel(std::string text) { label_ = std::move(text); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  // Hiding a held button releases it: the finger that held it can no longer reach it.
  void onDisable() override;

 private:
  Binding onClick_;
  Binding onPointerDown_;
  Binding onPointerUp_;
  std::string label_;
  Color color_ = Color::white();
  bool held_ = false;
};

}  // namespace gw
