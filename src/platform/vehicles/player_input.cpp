/*
 * Holds the player's latest driving and walking input and passes each to Vehicles while a panel of
 * its kind is shown, or zero input otherwise. New input arrives through drive and walk; a panel
 * appearing or hiding calls deliver, which applies the held input again. The delivered copies
 * record what Vehicles was last given from here.
 */
#include "platform/vehicles/player_input.h"

#include "platform/vehicles/controls_panel.h"

namespace gw {
namespace {

std::size_t slot(PlayerControls c) {
  return static_cast<std::size_t>(c);
}

bool same(const DriveInput& a, const DriveInput& b) {
  return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer &&
         a.handbrake == b.handbrake;
}

bool same(const FootInput& a, const FootInput& b) {
  return a.move == b.move && a.strafe == b.strafe && a.turn == b.turn;
}

}  // namespace

bool PlayerInput::shows(PlayerControls controls) const {
  return panels_[slot(controls)].mostRecentActive<ControlsPanel>() != nullptr;
}

// Held input lasts until the scene switch count changes. The delivered copies stay, so deliver
// still notices the difference and sends zeros.
void PlayerInput::forgetOtherScenes() {
  if (heldSwitch_ == runtime_.scenes().switches()) return;
  heldSwitch_ = runtime_.scenes().switches();
  drive_ = {};
  foot_ = {};
}

void PlayerInput::drive(DriveInput input) {
  if (listener_) listener_->driven(input);
  forgetOtherScenes();
  // The raw input is kept even while no panel shows it: throttle 1 held with the panel hidden
  // delivers 0, and 1 once the panel appears.
  drive_ = input;
  deliveredDrive_ = shows(PlayerControls::Driving) ? input : DriveInput{};
  runtime_.service<Vehicles>().setDriveInput(deliveredDrive_);
}

void PlayerInput::walk(FootInput input) {
  if (listener_) listener_->walked(input);
  forgetOtherScenes();
  foot_ = input;
  deliveredFoot_ = shows(PlayerControls::Walking) ? input : FootInput{};
  runtime_.service<Vehicles>().setFootInput(deliveredFoot_);
}

void PlayerInput::deliver() {
  forgetOtherScenes();
  const DriveInput drive = shows(PlayerControls::Driving) ? drive_ : DriveInput{};
  const FootInput foot = shows(PlayerControls::Walking) ? foot_ : FootInput{};
  // Left alone when unchanged, so input set on Vehicles directly is not overwritten.
  if (!same(drive, deliveredDrive_)) runtime_.service<Vehicles>().setDriveInput(drive);
  if (!same(foot, deliveredFoot_)) runtime_.service<Vehicles>().setFootInput(foot);
  deliveredDrive_ = drive;
  deliveredFoot_ = foot;
}

void PlayerInput::touchPanel(const ControlsPanel& panel) {
  panels_[slot(panel.controls())].touch(panel);
  deliver();
}

void PlayerInput::panelHidden() {
  deliver();
}

}  // namespace gw
