// InputListener: told of every player input that reached the game, after it did, so a recorder
// can write a session down as it was played. Inputs the game refused (a press on a hidden
// button, say) are not told: they changed nothing.
#pragma once

namespace gw {

class GameObject;
struct DriveInput;
struct FootInput;

class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void pressed(GameObject& button) = 0;
  // A held press (onPointerDown) and its release, told only when it let go of a held press.
  virtual void buttonHeld(GameObject& button) = 0;
  virtual void buttonReleased(GameObject& button) = 0;
  virtual void valueSet(GameObject& widget, float value, bool scrollbar) = 0;
  virtual void joystickHeld(GameObject& stick, float horizontal, float vertical) = 0;
  virtual void joystickReleased(GameObject& stick) = 0;
  virtual void driven(const DriveInput& input) = 0;
  virtual void walked(const FootInput& input) = 0;
};

}  // namespace gw
