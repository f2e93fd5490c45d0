/*
 * Keeps a stick's two axes and makes shown sticks readable by name. Enabling a joystick enters it
 * in its scene's registry, disabling removes and recentres it, and readJoystick searches the
 * active scene's registry. For input, axesAt turns a screen point into raw axes, which setAxes
 * limits before storing.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/finite.h"

namespace gw {
namespace {

// The joysticks of a scene that are shown (object active in hierarchy, component enabled), in the
// order they were shown.
class JoystickRegistry : public SceneSystem {
 public:
  void add(Joystick* j) { shown_.push_back(j); }
  void remove(Joystick* j) { std::erase(shown_, j); }
  Joystick* find(std::string_view name) const {
    for (Joystick* j : shown_) {
      // Names are compared at look-up, so a rename takes effect at once; among duplicates the one
      // shown first wins.
      if (j->joystickName() == name) return j;
    }
    return nullptr;
  }

 private:
  // Not owned: onDisable must remove a joystick before it is destroyed, or find() would follow a
  // dangling pointer.
  std::vector<Joystick*> shown_;
};

}  // namespace

void Joystick::describe(ClassBuilder<Joystick>& c) {
  c.doc("An on-screen joystick read by name, with two axes in -1..1.");
  c.inherit<Selectable>();
  c.field("joystickName", &Joystick::joystickName_,
          "the name machines read it by (\"BaseController\", \"HingeController\")");
  c.field("handleRange", &Joystick::handleRange_,
          "how far the handle moves, as a part of its size");
}

void Joystick::setAxes(float horizontal, float vertical) {
  requireFinite(*this, "horizontal axis", horizontal);
  requireFinite(*this, "vertical axis", vertical);
  float length = std::hypot(horizontal, vertical);
  // For example, (3, 4) has length 5 and becomes (0.6, 0.8); shorter vectors keep their length.
  if (length > 1) {
    horizontal /= length;
    vertical /= length;
  }
  axes_ = {horizontal, vertical};
}

Vec2 Joystick::axesAt(const ScreenRect& rect, Vec2 point) const {
  float travel = std::min(rect.width, rect.height) / 2 * handleRange_;
  // Written as a negation so that a NaN travel also gives the centre, as a zero or negative one
  // does.
  if (!(travel > 0)) return {};
  Vec2 c = rect.center();
  // Screen y grows downwards, so it is subtracted the other way round. With a travel of 50, a
  // point 25 right of and 100 above the centre gives (0.5, 2): the result is not limited here.
  return {(point.x - c.x) / travel, (c.y - point.y) / travel};
}

Joystick* Joystick::find(std::string_view name) {
  if (!Runtime::exists()) return nullptr;
  Scene* scene = Runtime::current().activeScene();
  if (!scene) return nullptr;
  const JoystickRegistry* registry = scene->findSystem<JoystickRegistry>();
  return registry ? registry->find(name) : nullptr;
}

void Joystick::onEnable() {
  scene().system<JoystickRegistry>().add(this);
}

void Joystick::onDisable() {
  scene().system<JoystickRegistry>().remove(this);
  release();
}

JoystickAxes readJoystick(std::string_view name) {
  const Joystick* j = Joystick::find(name);
  if (!j) return {};
  return {j->horizontal(), j->vertical(), true};
}

GW_REGISTER(Joystick)

}  // namespace gw
