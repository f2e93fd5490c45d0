/*
 * Switches one list of objects off and another on, then invokes the bound calls; an object in both
 * lists ends up active.
 */
#include "frontend/click_actions.h"

void ClickActions::describe(gw::ClassBuilder<ClickActions>& c) {
  c.field("hide", &ClickActions::hide, gw::kRequired);
  c.field("show", &ClickActions::show, gw::kRequired);
  c.field("calls", &ClickActions::calls);
  c.op("Run", &ClickActions::Run);
}
GW_REGISTER(ClickActions)

void ClickActions::Run() {
  for (auto& obj : hide)
    obj->setActive(false);
  for (auto& obj : show)
    obj->setActive(true);
  for (const gw::Binding& call : calls)
    call.invoke();
}
