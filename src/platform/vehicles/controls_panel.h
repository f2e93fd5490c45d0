// ControlsPanel: declares, in scene data, which of the player's controls the canvas (or panel)
// on its object carries: "driving" (the player's vehicle) or "walking" (the on-foot character).
// While its object is shown, the player's input of that kind reaches what it controls; see
// player_input.h. The kind is scene data and code never changes it.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/vehicles/player_input.h"

namespace gw {

class ControlsPanel : public Component {
 public:
  static void describe(ClassBuilder<ControlsPanel>& c);

  PlayerControls controls() const { return controls_; }

  void onEnable() override;
  void onDisable() override;

 private:
  PlayerControls controls_ = PlayerControls::Driving;
};

}  // namespace gw
