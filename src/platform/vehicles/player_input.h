// PlayerInput: where the player's driving and walking input goes. The desktop client and the
// input scripts both feed it, so a script plays through the same routing as a person.
//
// The scene says what the player controls: a ControlsPanel on a canvas declares which controls
// that canvas carries. Driving input reaches the active vehicle (vehicles.h) only while a
// driving panel is shown (active in hierarchy and enabled); walking input reaches the active
// on-foot character only while a walking panel is shown. The router holds what the player holds
// and passes it on again whenever a panel shows or hides, so a held throttle stops reaching the
// vehicles the moment its controls hide (a machine brought in meanwhile stays put) and drives
// again once they show, whether the player's input is sent every frame or only when it changes.
// A vehicle standing beside a walking player never takes the walking keys. Held input belongs
// to its scene, as Vehicles says. Machine sticks, sliders and buttons are widgets and need no
// routing.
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

  // Called by a ControlsPanel when it is enabled, and when it is disabled.
  void touchPanel(const ControlsPanel& panel);
  void panelHidden();

  // Told of the driving and walking input sent here and of widget input (ui_input.h); nullptr
  // for none.
  void setListener(InputListener* listener) { listener_ = listener; }
  InputListener* listener() const { return listener_; }

 private:
  // What the player held in an earlier scene is not held in this one.
  void forgetOtherScenes();
  // Passes on what the shown panels carry of the held input, when that changed.
  void deliver();

  Runtime& runtime_;
  InputListener* listener_ = nullptr;
  RecencyList panels_[2];
  DriveInput drive_;
  FootInput foot_;
  std::size_t heldSwitch_ = 0;  // the scene switch count when the input was last sent
  DriveInput deliveredDrive_;
  FootInput deliveredFoot_;
};

}  // namespace gw
