/*
 * Exposes the interactable flag as a scene field and gives derived controls one guarded way to
 * call a binding, with failure returned as false.
 */
#include "platform/ui/selectable.h"

#include "platform/boundary.h"

namespace gw {

void Selectable::describe(ClassBuilder<Selectable>& c) {
  c.doc("A control the player can press or drag while it is shown and interactable.");
  c.inherit<Widget>();
  c.field("interactable", &Selectable::interactable_, "whether it takes presses");
}

bool Selectable::fire(const Binding& binding, const char* where, float value) {
  return guarded(this, where, [&] { binding.invoke(value); });
}

}  // namespace gw
