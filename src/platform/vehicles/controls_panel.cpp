/*
 * Tells PlayerInput when a panel of controls appears or goes, so that the input the player is
 * holding starts or stops reaching the game.
 */
#include "platform/vehicles/controls_panel.h"

#include "platform/runtime.h"

namespace gw {

void ControlsPanel::describe(ClassBuilder<ControlsPanel>& c) {
  c.doc(
      "Says which of the player's controls its canvas carries: while shown, that input reaches "
      "what it controls.");
  c.field("controls", &ControlsPanel::controls_,
          "driving (the player's vehicle) or walking (the on-foot character)");
}

void ControlsPanel::onEnable() {
  Runtime::current().service<PlayerInput>().touchPanel(*this);
}

void ControlsPanel::onDisable() {
  // Needs no panel argument: PlayerInput works out again which kinds are still shown.
  Runtime::current().service<PlayerInput>().panelHidden();
}

GW_REGISTER(ControlsPanel)

}  // namespace gw
