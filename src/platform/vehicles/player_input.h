// PlayerInput: where the player's driving and walking input goes. The desktop client and the
// input scripts both feed it, so a script plays through the same routing as a person.
//
// The scene says what the player controls: a ControlsPanel on a canvas declares which controls
// that canvas carries. Driving input reaches the active vehicle (vehicles.h) only while a
// driving panel is shown (active in hierarchy and enabled); walking input reaches the active
// on-foot character only while a walking panel is shown. Input sent while its panel is hidden
// lets go of what was held instead, so a vehicle standing beside a walking player never takes
// the walking keys. Machine sticks, sliders and buttons are widgets and need no routing.
#pragma once

#include "platform/input_listener.h"
#include "platform/runtime.h"
#include "platform/vehicles/recency_list.h"
#include "platform/vehicles/vehicles.h"

namespace gw {

class ControlsPanel;

enum class PlayerControls { Driving, Walking };

template <>
struct EnumTraits<PlayerControls> {
  static constexpr std::pair<const char*, PlayerControls> values[] = {
      {"driving", PlayerControls::Driving},
      {"walking", PlayerControls::Walking},
  };
};

class PlayerInput : public Service {
 public:
  explicit PlayerInput(Runtime& runtime) : runtime_(runtime) {}

  // Whether a panel carrying these controls is shown now.
  bool shows(PlayerControls controls) const;

  // Held until sent again, as Vehicles holds it.
  void drive(DriveInput input);
  void walk(FootInput input);

  // Called by a ControlsPanel when it is enabled.
  void touchPanel(const ControlsPanel& panel);

  // Told of the driving and walking input sent here and of widget input (ui_input.h); nullptr
  // for none.
  void setListener(InputListener* listener) { listener_ = listener; }
  InputListener* listener() const { return listener_; }

 private:
  Runtime& runtime_;
  InputListener* listener_ = nullptr;
  RecencyList panels_[2];
};

}  // namespace gw
