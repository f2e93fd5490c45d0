/*
 * Exposes the panel's kind to scene data and, on each enable, makes the panel the most recent of
 * its kind in PlayerInput.
 */
#include "platform/vehicles/controls_panel.h"

#include "platform/runtime.h"

namespace gw {

void ControlsPanel::describe(ClassBuilder<ControlsPanel>& c) {
  c.field("controls", &ControlsPanel::controls_);
}

void ControlsPanel::onEnable() {
  Runtime::current().service<PlayerInput>().touchPanel(*this);
}

GW_REGISTER(ControlsPanel)

}  // namespace gw
