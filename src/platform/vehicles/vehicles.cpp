/*
 * Stores the player's input with the scene switch count of that moment and hands it out only while
 * the count is unchanged. The setters clamp the values on the way in, so readers get them in
 * range. The active vehicle or character is not stored: it is worked out from the recency lists on
 * each request, so a disabled one drops out by itself.
 */
#include "platform/vehicles/vehicles.h"
#include "platform/inspect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace gw {

void Vehicles::describe(ClassBuilder<Vehicles>& c) {
  c.doc("The vehicle package: the global input mode (buttons, steering wheel, gyro).");
  c.property("inputMode", &Vehicles::inputMode);
}
namespace {

// NaN is caught first because std::clamp would return it unchanged, its comparisons with NaN being
// false. A throttle of 1.7 becomes 1, a brake of -0.5 becomes 0.
float clampInput(const char* what, float v, float lo, float hi) {
  if (std::isnan(v)) {
    Log::error(std::string("Vehicles: ") + what + " input is NaN; taken as 0");
    return 0;
  }
  return std::clamp(v, lo, hi);
}

}  // namespace

void Vehicles::setDriveInput(DriveInput input) {
  drive_ = DriveInput{clampInput("throttle", input.throttle, -1, 1),
                      clampInput("brake", input.brake, 0, 1),
                      clampInput("steer", input.steer, -1, 1), input.handbrake};
  driveSwitch_ = runtime_.scenes().switches();
}

void Vehicles::setFootInput(FootInput input) {
  foot_ =
      FootInput{clampInput("move", input.move, -1, 1), clampInput("strafe", input.strafe, -1, 1),
                clampInput("turn", input.turn, -1, 1)};
  footSwitch_ = runtime_.scenes().switches();
}

void Vehicles::clearInput() {
  drive_ = {};
  foot_ = {};
}

// Input set at count 4 reads as zero from count 5 on; the stored value itself is not erased.
bool Vehicles::inputCurrent(std::size_t setAtSwitch) const {
  return setAtSwitch == runtime_.scenes().switches();
}

DriveInput Vehicles::driveInput() const {
  return inputCurrent(driveSwitch_) ? drive_ : DriveInput{};
}

FootInput Vehicles::footInput() const {
  return inputCurrent(footSwitch_) ? foot_ : FootInput{};
}

VehicleController* Vehicles::active() const {
  return vehicles_.mostRecentActive<VehicleController>();
}

CharacterController* Vehicles::activeCharacter() const {
  return characters_.mostRecentActive<CharacterController>();
}

void Vehicles::touchVehicle(const VehicleController& v) {
  vehicles_.touch(v);
}

void Vehicles::touchCharacter(const CharacterController& c) {
  characters_.touch(c);
}

GW_REGISTER_SERVICE(Vehicles)

}  // namespace gw
