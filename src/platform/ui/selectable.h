// Selectable: the base of the widgets a player works (buttons, sliders, scrollbars, joysticks).
// Player input (the client's pointer, an input script) reaches one only while it is shown (its
// object active in hierarchy, the component enabled) and "interactable" (the clickable flag);
// game code may still set values of a hidden one.
#pragma once

#include "platform/binding.h"
#include "platform/reflect.h"
#include "platform/ui/widget.h"

namespace gw {

class Selectable : public Widget {
 public:
  static void describe(ClassBuilder<Selectable>& c);

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool shown() const { return isActiveAndEnabled(); }
  // Whether player input reaches it now.
  bool reachable() const { return shown() && interactable_; }

  bool catchesPointer() const override { return true; }

 protected:
  // Calls a binding inside the error boundary; false when the bound operation raised (the error
  // is logged as a scene error naming this widget).
  bool fire(const Binding& binding, const char* where, float value = 0);

 private:
  bool interactable_ = true;
};

}  // namespace gw
