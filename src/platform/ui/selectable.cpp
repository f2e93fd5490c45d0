/*
 * Exposes the interactable flag to scene data and runs bound operations through guarded, whose
 * result tells the caller whether they succeeded.
 */
#include "platform/ui/selectable.h"

#include "platform/boundary.h"

namespace gw {

void Selectable::describe(ClassBuilder<Selectable>& c) {
  c.inherit<Widget>();
  c.field("interactable", &Selectable::interactable_);
}

bool Selectable::fire(const Binding& binding, const char* where, float value) {
  return guarded(this, where, [&] { binding.invoke(value); });
}

}  // namespace gw
