/*
 * Routes fingers and the mouse to the scene's widgets. down() hit-tests the point and binds a free
 * contact to the widget it finds; move() and up() look that contact up by id, so a drag stays with
 * its widget even when the point leaves it. Buttons are pressed on touch and clicked on release,
 * while sliders, scrollbars and joysticks follow the point from the first touch. A widget can be
 * gone by the next event, so each use goes through tryGet() and a null check.
 */
#include "app/client/pointer_input.h"

#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"

namespace gw::client {
namespace {

void report(const UiResult& r) {
  if (!r) Log::warning(r.error);
}

// Game time, not the wall clock: the flash lasts as many frames on a loaded machine as on a
// quiet one.
double now() {
  return Runtime::current().clock().unscaledTime();
}

}  // namespace

// Climbs from the topmost widget to the nearest enabled button, so a touch on something inside a
// locked button counts for that button. A button that is interactable ends the search without a
// mark.
void PointerInput::noteRefusal(const Scene& scene, ScreenSize screen, Vec2 point) {
  for (GameObject* o = topmostWidgetAt(scene, point, screen); o; o = o->parent()) {
    if (auto* b = o->getComponent<Button>(); b && b->enabled()) {
      if (!b->interactable()) {
        refused_ = o;
        refusedAt_ = now();
      }
      return;
    }
  }
}

bool PointerInput::refusedRecently(const GameObject& obj) const {
  return refused_.tryGet() == &obj && now() - refusedAt_ < kRefusedSeconds;
}

PointerInput::Contact* PointerInput::find(int64_t id) {
  for (Contact& c : contacts_) {
    if (c.active && c.id == id) return &c;
  }
  return nullptr;
}

// True means that a widget took the touch, even when no contact is free or its kind is not handled
// here; false means that the hit test found nothing.
bool PointerInput::down(Scene& scene, ScreenSize screen, int64_t id, Vec2 point) {
  if (find(id)) up(scene, screen, id, point);  // a lost release
  Selectable* s = UiInput::hitTest(scene, point, screen);
  if (!s) {
    noteRefusal(scene, screen, point);
    return false;
  }
  Contact* slot = nullptr;
  for (Contact& c : contacts_) {
    if (!c.active) {
      slot = &c;
      break;
    }
  }
  if (!slot) return true;  // more fingers than anyone has: the extra one does nothing
  GameObject& obj = s->gameObject();
  slot->id = id;
  slot->widget = &obj;
  slot->active = true;
  if (dynamic_cast<Button*>(s)) {
    slot->kind = Kind::Button;
    report(UiInput::pointerDown(obj));
  } else {
    if (dynamic_cast<Slider*>(s)) {
      slot->kind = Kind::Slider;
    } else if (dynamic_cast<Scrollbar*>(s)) {
      slot->kind = Kind::Scrollbar;
    } else if (dynamic_cast<Joystick*>(s)) {
      slot->kind = Kind::Joystick;
    } else {
      // The slot is given back, so later move() and up() calls with this id find no contact and do
      // nothing.
      slot->active = false;
      return true;
    }
    // Applies the starting point at once, so a tap on a slider sets its value without any
    // movement.
    drag(*slot, screen, point);
  }
  return true;
}

void PointerInput::drag(Contact& c, ScreenSize screen, Vec2 point) {
  GameObject* obj = c.widget.tryGet();
  if (!obj) {
    c.active = false;
    return;
  }
  std::optional<ScreenRect> rect = screenRect(*obj, screen);
  // The contact stays active without a rectangle, so the drag carries on once the widget has one
  // again.
  if (!rect) return;
  switch (c.kind) {
    case Kind::Slider:
      if (auto* s = obj->getComponent<Slider>())
        report(UiInput::setSliderValue(*obj, s->valueAt(*rect, point)));
      break;
    case Kind::Scrollbar:
      if (auto* s = obj->getComponent<Scrollbar>()) {
        report(UiInput::setScrollbarValue(*obj, s->valueAt(*rect, point)));
      }
      break;
    case Kind::Joystick:
      if (auto* j = obj->getComponent<Joystick>()) {
        Vec2 a = j->axesAt(*rect, point);
        report(UiInput::dragJoystick(*obj, a.x, a.y));
      }
      break;
    case Kind::Button:
      break;
  }
}

void PointerInput::move(Scene& /*scene*/, ScreenSize screen, int64_t id, Vec2 point) {
  if (Contact* c = find(id); c && c->kind != Kind::Button) drag(*c, screen, point);
}

void PointerInput::up(Scene& scene, ScreenSize screen, int64_t id, Vec2 point) {
  Contact* c = find(id);
  if (!c) return;
  // Freed before the widget is looked up, so the slot can be used again even when the widget no
  // longer exists.
  c->active = false;
  GameObject* obj = c->widget.tryGet();
  if (!obj) return;
  if (c->kind == Kind::Joystick) {
    report(UiInput::releaseJoystick(*obj));
  } else if (c->kind == Kind::Button) {
    // Sent wherever the release happens, so the button does not stay down; only the click below
    // depends on the point.
    report(UiInput::pointerUp(*obj));
    // A click needs the release over the button it began on.
    Selectable* s = UiInput::hitTest(scene, point, screen);
    if (s && &s->gameObject() == obj) report(UiInput::press(*obj));
  }
}

// Ends each touch as up() does but without the click, so a button held at this moment is let go
// and not pressed.
void PointerInput::releaseAll() {
  for (Contact& c : contacts_) {
    if (!c.active) continue;
    c.active = false;
    GameObject* obj = c.widget.tryGet();
    if (!obj) continue;
    if (c.kind == Kind::Joystick) report(UiInput::releaseJoystick(*obj));
    if (c.kind == Kind::Button) report(UiInput::pointerUp(*obj));
  }
}

// Clicks a given button at a point without using a contact. It first checks that the widget can be
// reached, then that the point really hits it, and only then sends down, up and press, stopping at
// the first step that fails. When something else is hit, the error names it.
UiResult PointerInput::clickAt(Scene& scene, ScreenSize screen, Vec2 point, GameObject& expected) {
  auto* target = expected.getComponent<Selectable>();
  // A hidden or locked button fails as a direct press would, naming why; a press on it does
  // nothing else.
  if (!target || !expected.activeInHierarchy() || !target->reachable())
    return UiInput::press(expected);
  Selectable* s = UiInput::hitTest(scene, point, screen);
  if (!s || &s->gameObject() != &expected) {
    return UiResult{"the point where " + expected.path() + " is drawn reaches " +
                    whatIsHitInstead(scene, point, screen)};
  }
  if (UiResult r = UiInput::pointerDown(expected); !r) return r;
  if (UiResult r = UiInput::pointerUp(expected); !r) return r;
  return UiInput::press(expected);
}

GameObject* topmostWidgetAt(const Scene& scene, Vec2 point, ScreenSize screen) {
  std::vector<Canvas*> canvases;
  canvasesInDrawOrder(scene, canvases);
  GameObject* top = nullptr;
  for (const Canvas* canvas : canvases) {
    forEachWidget(*canvas, screen, [&](GameObject& obj, const ScreenRect& rect) {
      if (!rect.contains(point)) return;
      for (const auto& c : obj.components()) {
        auto* w = dynamic_cast<const Widget*>(c.get());
        // Canvases are visited in draw order and a later match replaces an earlier one, so the
        // walk must run to its end to leave the widget on top.
        if (w && w->enabled() && w->catchesPointer()) top = &obj;
      }
    });
  }
  return top;
}

std::string whatIsHitInstead(const Scene& scene, Vec2 point, ScreenSize screen) {
  GameObject* top = topmostWidgetAt(scene, point, screen);
  return top ? top->path() : std::string("nothing clickable");
}

bool PointerInput::holds(const GameObject& obj) const {
  for (const Contact& c : contacts_) {
    if (c.active && c.widget.tryGet() == &obj) return true;
  }
  return false;
}

int PointerInput::heldCount() const {
  int n = 0;
  for (const Contact& c : contacts_)
    n += c.active ? 1 : 0;
  return n;
}

}  // namespace gw::client
