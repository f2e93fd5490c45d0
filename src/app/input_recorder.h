// InputRecorder: writes down what the player does as an input script (input_script.h), timed by
// frame, so `--headless --script FILE` from the same start plays the session again exactly. It
// listens where the input reaches the game (PlayerInput and UiInput), so every way in (pointer,
// keys, the on-screen controls, a script the client plays) is recorded alike. Each input becomes a
// frame step with the count of frames run before it, then the input; holds stay held until the
// next input of their kind; a button held down (one that acts while held) is written as a
// holdButton step held until its release step, and the click its release may make as a press.
// Repeats of an input that is already held are left out; a scene
// switch forgets what was held, as the game does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input_listener.h"
#include "platform/vehicles/vehicles.h"

namespace gw {

class Runtime;

class InputRecorder : public InputListener {
 public:
  // Listens from now on; frames are counted from here.
  explicit InputRecorder(Runtime& rt);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The session so far, ending with a frame step for the frames run up to now.
  nlohmann::json script() const;
  // Writes script() to the file whole (output_file.h); false with the reason on failure.
  bool write(const std::filesystem::path& file, std::string& error) const;

  void pressed(GameObject& button) override;
  void buttonHeld(GameObject& button) override;
  void buttonReleased(GameObject& button) override;
  void valueSet(GameObject& widget, float value, bool scrollbar) override;
  void joystickHeld(GameObject& stick, float horizontal, float vertical) override;
  void joystickReleased(GameObject& stick) override;
  void driven(const DriveInput& input) override;
  void walked(const FootInput& input) override;

 private:
  uint64_t frame() const;
  // Forgets what was held when the scene has switched since the last input.
  void follow();
  void add(nlohmann::json step);

  Runtime& rt_;
  uint64_t startFrame_ = 0;
  std::optional<uint64_t> lastFrame_;  // of the last frame step written
  bool lastActs_ = false;              // the last step written lets a frame run after it
  nlohmann::json steps_ = nlohmann::json::array();
  // What is held now in the scene of this switch count, to leave out repeats.
  std::size_t switches_ = 0;
  std::map<std::string, std::pair<float, float>> sticks_;
  std::map<std::string, float> values_;
  DriveInput drive_;
  FootInput foot_;
};

}  // namespace gw
