/*
 * Turns player input into calls on widgets and reports the outcome as a UiResult. Presses, holds
 * and value changes pass through reach, which picks the widget or the reason it is out of reach,
 * then call the widget, and finally go through told, which informs the input listener if there is
 * one. Releases skip reach so that a widget hidden while held can still be let go. hitTest is
 * separate: it only finds the selectable under a point.
 */
#include "platform/ui/ui_input.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/vehicles/player_input.h"

namespace gw {
namespace {

UiResult failure(std::string error) {
  return UiResult{std::move(error)};
}

std::string named(const char* kind, const GameObject& obj) {
  return std::string(kind) + " " + obj.path();
}

// The widget of type W on obj when player input can reach it; otherwise nullptr and the reason.
template <class W>
W* reach(GameObject& obj, const char* kind, UiResult& result) {
  // The checks run from the broadest cause to the narrowest, so a locked button on a hidden object
  // is reported as hidden. On success result is left untouched, which is why callers pass in a
  // fresh, empty one.
  W* w = obj.getComponent<W>();
  if (!w) {
    result = failure(obj.path() + " is not a " + kind);
  } else if (!obj.activeInHierarchy()) {
    result = failure(named(kind, obj) + " is hidden");
  } else if (!w->enabled()) {
    result = failure(named(kind, obj) + " is disabled");
  } else if (!w->interactable()) {
    result = failure(named(kind, obj) + " is not clickable");
  }
  return result.ok() ? w : nullptr;
}

UiResult raised(const char* kind, const GameObject& obj, const char* binding) {
  return failure(named(kind, obj) + ": its " + binding +
                 " operation failed (see the scene error log)");
}

// Runs a widget setter that refuses values that are not finite.
template <class F>
UiResult setting(F&& set) {
  // Only std::invalid_argument becomes a failed result; other exceptions pass on to the caller.
  try {
    set();
  } catch (const std::invalid_argument& e) {
    return failure(e.what());
  }
  return {};
}

// Tells the runtime's input listener of an input that reached the game.
template <class F>
UiResult told(UiResult r, F&& tell) {
  // A failed input returns here, so the listener hears only of input that took effect. Without a
  // runtime there is no listener to ask, and the result stands as it is.
  if (!r || !Runtime::exists()) return r;
  if (InputListener* l = Runtime::current().service<PlayerInput>().listener()) tell(*l);
  return r;
}

bool catchesPointer(const GameObject& obj) {
  for (const auto& c : obj.components()) {
    auto* w = dynamic_cast<const Widget*>(c.get());
    if (w && w->enabled() && w->catchesPointer()) return true;
  }
  return false;
}

}  // namespace

UiResult UiInput::press(GameObject& obj) {
  UiResult r;
  Button* b = reach<Button>(obj, "button", r);
  // When reach gave nullptr, r already holds the reason and told hands it back unchanged.
  if (b && !b->click()) return raised("button", obj, "onClick");
  return told(std::move(r), [&](InputListener& l) { l.pressed(obj); });
}

UiResult UiInput::pointerDown(GameObject& obj) {
  UiResult r;
  Button* b = reach<Button>(obj, "button", r);
  if (b && !b->pointerDown()) return raised("button", obj, "onPointerDown");
  return told(std::move(r), [&](InputListener& l) { l.buttonHeld(obj); });
}

UiResult UiInput::pointerUp(GameObject& obj) {
  Button* b = obj.getComponent<Button>();
  if (!b) return failure(obj.path() + " is not a button");
  // Read before pointerUp, which ends the hold. Releasing a button that was not held succeeds and
  // the listener is not told.
  bool wasHeld = b->held();
  if (!b->pointerUp() && wasHeld) return raised("button", obj, "onPointerUp");
  if (!wasHeld) return {};
  return told({}, [&](InputListener& l) { l.buttonReleased(obj); });
}

UiResult UiInput::setSliderValue(GameObject& obj, float value) {
  UiResult r;
  Slider* s = reach<Slider>(obj, "slider", r);
  if (!s) return r;
  // Two failures are kept apart: a refused value leaves notified true and puts its error in r,
  // while an operation that raised leaves r empty and notified false.
  bool notified = true;
  r = setting([&] { notified = s->setValue(value); });
  if (r && !notified) return raised("slider", obj, "onValueChanged");
  // The listener gets the value as asked for, not as stored: 5 on a slider from 0 to 1 stores 1
  // but is told as 5.
  return told(std::move(r), [&](InputListener& l) { l.valueSet(obj, value, false); });
}

UiResult UiInput::setScrollbarValue(GameObject& obj, float value) {
  UiResult r;
  Scrollbar* s = reach<Scrollbar>(obj, "scrollbar", r);
  if (!s) return r;
  bool notified = true;
  r = setting([&] { notified = s->setValue(value); });
  if (r && !notified) return raised("scrollbar", obj, "onValueChanged");
  return told(std::move(r), [&](InputListener& l) { l.valueSet(obj, value, true); });
}

UiResult UiInput::dragJoystick(GameObject& obj, float horizontal, float vertical) {
  UiResult r;
  Joystick* j = reach<Joystick>(obj, "joystick", r);
  if (!j) return r;
  return told(setting([&] { j->setAxes(horizontal, vertical); }),
              [&](InputListener& l) { l.joystickHeld(obj, horizontal, vertical); });
}

UiResult UiInput::releaseJoystick(GameObject& obj) {
  Joystick* j = obj.getComponent<Joystick>();
  if (!j) return failure(obj.path() + " is not a joystick");
  j->release();
  return told({}, [&](InputListener& l) { l.joystickReleased(obj); });
}

Selectable* UiInput::hitTest(Scene& scene, Vec2 point, ScreenSize screen) {
  std::vector<Canvas*> canvases;
  canvasesInDrawOrder(scene, canvases);
  return hitTest(canvases, point, screen);
}

Selectable* UiInput::hitTest(const std::vector<Canvas*>& canvases, Vec2 point, ScreenSize screen) {
  GameObject* top = nullptr;
  for (const Canvas* canvas : canvases) {
    forEachWidget(*canvas, screen, [&](GameObject& obj, const ScreenRect& rect) {
      // Each later hit replaces the earlier one, so the widget visited last wins; this relies on
      // the canvases coming in draw order.
      if (rect.contains(point) && catchesPointer(obj)) top = &obj;
    });
  }
  // Starts at the hit object itself and climbs, so a press on an image inside a button reaches the
  // button. The first enabled selectable settles the answer even when it is not interactable; a
  // disabled one is passed over. The climb ends at the canvas object, after its own selectable has
  // been tried.
  for (GameObject* o = top; o; o = o->parent()) {
    if (Selectable* s = o->getComponent<Selectable>(); s && s->enabled()) {
      return s->interactable() ? s : nullptr;
    }
    if (o->getComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace gw
