// Keyboard reach of the interface: Tab moves a focus through the buttons a player can press now
// (shown, clickable and not covered), in draw order; Enter presses the focused button, or else
// the topmost panel's confirming button (OK, Next, Play...); Esc presses the topmost going-back
// button (Back, Pause, Close...). Buttons are found by object name or label, in any letter case.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

namespace gw::client {

enum class ButtonRole { Confirm, Back };
// The keys that reach the interface, whatever the host calls them: Esc, Enter and Tab.
enum class InterfaceKey { Back, Confirm, NextFocus };

class ButtonFocus {
 public:
  // Tab: the next pressable button after the focused one (the first when none).
  void next(Scene& scene, ScreenSize screen);
  // The focused button while it is still pressable; nullptr otherwise.
  GameObject* focused(Scene& scene, ScreenSize screen);
  // The focused object as last set, unchecked; for drawing the focus ring each frame.
  const GameObject* marked() const { return focused_.tryGet(); }
  void clear() { focused_ = nullptr; }

  // The topmost pressable button of that role; nullptr when none shows.
  GameObject* topmost(Scene& scene, ScreenSize screen, ButtonRole role);

  // What the key does: Back presses the topmost going-back button, Confirm the focused button or
  // else the topmost confirming one, NextFocus moves the focus.
  void key(Scene& scene, ScreenSize screen, InterfaceKey key);

 private:
  void collect(Scene& scene, ScreenSize screen);

  Ref<GameObject> focused_;
  std::vector<GameObject*> pressable_;  // reused
  std::vector<Canvas*> canvases_;
};

// Whether a button's object name or label names the role ("OK", "ok_button", "Next"...).
bool hasRole(const GameObject& button, ButtonRole role);

}  // namespace gw::client
