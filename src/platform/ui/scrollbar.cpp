/*
 * Holds a lever's value in 0..1, optionally snapped to steps. setValue and setNumberOfSteps go
 * through store, which constrains, compares and then fires the binding; setValueWithoutNotify and
 * awake constrain without firing.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/finite.h"

namespace gw {

void Scrollbar::describe(ClassBuilder<Scrollbar>& c) {
  c.doc("A scrollbar (a lever): value 0 to 1; a change calls its binding.");
  c.inherit<Selectable>();
  c.field("value", &Scrollbar::value_, "its value, 0 to 1");
  c.field("handleSize", &Scrollbar::handleSize_, "the handle's size, as a part of the bar");
  c.field("numberOfSteps", &Scrollbar::numberOfSteps_, "steps the value snaps to; 0 for none");
  c.field("onValueChanged", &Scrollbar::onValueChanged_, "called when the value changes");
  c.field("direction", &Scrollbar::direction_, "which way the value grows");
}

float Scrollbar::constrained(float v) const {
  v = std::clamp(v, 0.f, 1.f);
  // Needs two positions or more: one would make the divisor 0. Five positions have four gaps, so
  // 0.3 becomes round(1.2) / 4 = 0.25.
  if (numberOfSteps_ > 1) {
    float steps = static_cast<float>(numberOfSteps_ - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

bool Scrollbar::store(float v) {
  float next = constrained(v);
  // Compared after snapping, so movement within one step stays silent.
  if (next == value_) return true;
  // Stored before firing, so the operation already reads the new value, which stays even if it
  // raises.
  value_ = next;
  return fire(onValueChanged_, "Scrollbar.onValueChanged", value_);
}

bool Scrollbar::setValue(float v) {
  requireFinite(*this, "value", v);
  return store(v);
}

void Scrollbar::setValueWithoutNotify(float v) {
  requireFinite(*this, "value", v);
  value_ = constrained(v);
}

bool Scrollbar::setNumberOfSteps(int32_t steps) {
  numberOfSteps_ = steps;
  // Snaps the current value to the new steps, which may notify.
  return store(value_);
}

void Scrollbar::setHandleSize(float size) {
  requireFinite(*this, "handleSize", size);
  handleSize_ = std::clamp(size, 0.f, 1.f);
}

float Scrollbar::valueAt(const ScreenRect& rect, Vec2 point) const {
  float t = fractionAlong(rect, point, direction_);
  float travel = 1 - handleSize_;
  if (travel <= 0) return 0;
  // The handle's centre runs only from half its size to 1 minus that. With size 0.2, a point at
  // 0.3 gives (0.3 - 0.1) / 0.8 = 0.25.
  return std::clamp((t - handleSize_ / 2) / travel, 0.f, 1.f);
}

void Scrollbar::awake() {
  handleSize_ = std::clamp(handleSize_, 0.f, 1.f);
  value_ = constrained(value_);
}

GW_REGISTER(Scrollbar)

}  // namespace gw
