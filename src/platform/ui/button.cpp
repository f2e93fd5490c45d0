/*
 * Turns clicks and presses into binding calls. held_ ties press to release: pointerDown sets it
 * when the button is reachable, and pointerUp fires only while it is set, whether called directly
 * or through onDisable.
 */
#include "platform/ui/button.h"

#include "platform/scene.h"

namespace gw {

void Button::describe(ClassBuilder<Button>& c) {
  c.doc("A button: a press while it is shown and interactable calls its binding.");
  c.inherit<Selectable>();
  c.field("onClick", &Button::onClick_, "called on a click");
  c.field("onPointerDown", &Button::onPointerDown_, "called when pressed");
  c.field("onPointerUp", &Button::onPointerUp_, "called when let go");
  c.field("label", &Button::label_, "the text on it");
  c.field("color", &Button::color_, "its colour");
}

bool Button::click() {
  return reachable() && fire(onClick_, "Button.onClick");
}

bool Button::pointerDown() {
  if (!reachable()) return false;
  // Set before the binding runs, so a press whose operation raises still gets its release.
  held_ = true;
  return fire(onPointerDown_, "Button.onPointerDown");
}

bool Button::pointerUp() {
  if (!held_) return false;
  // Cleared before the binding runs: if that operation hides the button, onDisable finds no press
  // and cannot fire a second release.
  held_ = false;
  return fire(onPointerUp_, "Button.onPointerUp");
}

void Button::onDisable() {
  // When the scene ends, the targets go with it: nothing is left to release.
  if (scene().unloading()) {
    held_ = false;
    return;
  }
  pointerUp();
}

GW_REGISTER(Button)

}  // namespace gw
