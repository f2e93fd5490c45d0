/*
 * Applies a button's effects in three passes over lists filled from scene data.
 */
#include "frontend/click_actions.h"

void ClickActions::describe(gw::ClassBuilder<ClickActions>& c) {
  c.doc(
       "A button's several effects in one binding (Run): hides, then shows, then calls, in that "
       "order.")
      .modes("any scene")
      .player("untouched")
      .ends("at once");
  c.field("hide", &ClickActions::hide, gw::kRequired, "objects deactivated");
  c.field("show", &ClickActions::show, gw::kRequired, "objects activated");
  c.field("calls", &ClickActions::calls, "bindings called last, in order");
  c.op("Run", &ClickActions::Run);
}
GW_REGISTER(ClickActions)

void ClickActions::Run() {
  for (auto& obj : hide)
    obj->setActive(false);
  // An object in both lists is switched off, then on again.
  for (auto& obj : show)
    obj->setActive(true);
  // The calls come after both passes, so they find the panels already switched.
  for (const gw::Binding& call : calls)
    call.invoke();
}
