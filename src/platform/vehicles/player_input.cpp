/*
 * Routes player input by the panels on show: the listener hears the input as sent, then Vehicles
 * gets that input or a zeroed one.
 */
#include "platform/vehicles/player_input.h"

#include "platform/vehicles/controls_panel.h"

namespace gw {
namespace {

std::size_t slot(PlayerControls c) {
  return static_cast<std::size_t>(c);
}

}  // namespace

bool PlayerInput::shows(PlayerControls controls) const {
  return panels_[slot(controls)].mostRecentActive<ControlsPanel>() != nullptr;
}

void PlayerInput::drive(DriveInput input) {
  if (listener_) listener_->driven(input);
  // Zeros are sent while the panel is hidden, because Vehicles would otherwise go on holding the
  // last input.
  runtime_.service<Vehicles>().setDriveInput(shows(PlayerControls::Driving) ? input : DriveInput{});
}

void PlayerInput::walk(FootInput input) {
  if (listener_) listener_->walked(input);
  runtime_.service<Vehicles>().setFootInput(shows(PlayerControls::Walking) ? input : FootInput{});
}

void PlayerInput::touchPanel(const ControlsPanel& panel) {
  panels_[slot(panel.controls())].touch(panel);
}

}  // namespace gw
