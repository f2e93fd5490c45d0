// Vehicles: the runtime service that decides which vehicle and which on-foot character the player
// controls, holds the player's driving and walking input for them, and keeps the global vehicle
// input mode.
//
// The active vehicle is the VehicleController most recently enabled or engine-started that is
// still enabled and active in hierarchy. "Enabled" means the controller's onEnable: enabling the
// component, or activating its object (or a parent) while the component is enabled. When the
// active one is disabled, deactivated or destroyed, the previous one in that order that still
// qualifies takes over; none qualifying means no active vehicle. Killing an engine changes
// nothing here: a stopped vehicle stays active and simply does not drive. The active character
// follows the same rule with CharacterController (most recently enabled).
//
// Input is held until set again and is read only by the active vehicle or character. It belongs
// to the scene it was set in: after a scene switch both inputs read as zero until set again, so
// a held throttle cannot drive the next level's vehicle. The input mode lives as long as the
// runtime and so survives scene loads.
#pragma once

#include <utility>

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/vehicles/recency_list.h"

namespace gw {

class VehicleController;
class CharacterController;

// throttle -1..1 (negative: brake, then reverse once stopped), brake 0..1, steer -1..1 (positive
// turns right).
struct DriveInput {
  float throttle = 0, brake = 0, steer = 0;
  bool handbrake = false;
};

// move -1..1 (forward positive), strafe -1..1 (right positive), turn -1..1 (right positive).
struct FootInput {
  float move = 0, strafe = 0, turn = 0;
};

// Which driving controls the client shows.
enum class VehicleInputMode { TouchButtons, SteeringWheel, Gyro };

template <>
struct EnumTraits<VehicleInputMode> {
  static constexpr std::pair<const char*, VehicleInputMode> values[] = {
      {"touchButtons", VehicleInputMode::TouchButtons},
      {"steeringWheel", VehicleInputMode::SteeringWheel},
      {"gyro", VehicleInputMode::Gyro},
  };
};

class Vehicles : public Service {
 public:
  static void describe(ClassBuilder<Vehicles>& c);

  explicit Vehicles(Runtime& runtime) : runtime_(runtime) {}

  // nullptr when none qualifies.
  VehicleController* active() const;
  CharacterController* activeCharacter() const;

  // Each value is clamped to its range; a NaN is logged as an error and taken as 0.
  void setDriveInput(DriveInput input);
  void setFootInput(FootInput input);
  void clearInput();
  // The input as the active vehicle or character reads it now.
  DriveInput driveInput() const;
  FootInput footInput() const;

  VehicleInputMode inputMode() const { return inputMode_; }
  void setInputMode(VehicleInputMode mode) { inputMode_ = mode; }

  // Called by the controllers when they are enabled (and by vehicles when their engine starts).
  void touchVehicle(const VehicleController& v);
  void touchCharacter(const CharacterController& c);

 private:
  bool inputCurrent(std::size_t setAtSwitch) const;

  Runtime& runtime_;
  RecencyList vehicles_;
  RecencyList characters_;
  DriveInput drive_;
  FootInput foot_;
  std::size_t driveSwitch_ = 0;  // the scene switch count when the input was set
  std::size_t footSwitch_ = 0;
  VehicleInputMode inputMode_ = VehicleInputMode::TouchButtons;
};

}  // namespace gw
