/*
 * Keeps a slider's value in range and calls its binding when the stored value changes. The
 * notifying setters meet in store, which constrains the value, compares it with the old one and
 * fires; setValueWithoutNotify and awake use constrained alone.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/finite.h"

namespace gw {

void Slider::describe(ClassBuilder<Slider>& c) {
  c.doc("A slider: value between minValue and maxValue; a change calls its binding.");
  c.inherit<Selectable>();
  c.field("minValue", &Slider::minValue_, "the lowest value");
  c.field("maxValue", &Slider::maxValue_, "the highest value");
  c.field("value", &Slider::value_, "its value");
  c.field("wholeNumbers", &Slider::wholeNumbers_, "the value snaps to whole numbers");
  c.field("onValueChanged", &Slider::onValueChanged_, "called when the value changes");
  c.field("direction", &Slider::direction_, "which way the value grows");
}

// Rounding comes before clamping so the result cannot leave the range: from 0 to 10, 10.6 rounds
// to 11 and ends at 10.
float Slider::constrained(float v) const {
  if (wholeNumbers_) v = std::round(v);
  return std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

bool Slider::store(float v) {
  float next = constrained(v);
  if (next == value_) return true;
  // Stored before firing, so an operation that reads value() sees the new number.
  value_ = next;
  return fire(onValueChanged_, "Slider.onValueChanged", value_);
}

bool Slider::setValue(float v) {
  requireFinite(*this, "value", v);
  return store(v);
}

void Slider::setValueWithoutNotify(float v) {
  requireFinite(*this, "value", v);
  value_ = constrained(v);
}

bool Slider::setMinValue(float v) {
  requireFinite(*this, "minValue", v);
  minValue_ = v;
  // The new bound may push the value: with 0.2 stored, a minimum of 0.5 stores 0.5 and notifies.
  return store(value_);
}

bool Slider::setMaxValue(float v) {
  requireFinite(*this, "maxValue", v);
  maxValue_ = v;
  return store(value_);
}

bool Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  return store(value_);
}

float Slider::normalizedValue() const {
  float range = maxValue_ - minValue_;
  return range == 0 ? 0 : (value_ - minValue_) / range;
}

float Slider::valueAt(const ScreenRect& rect, Vec2 point) const {
  return minValue_ + fractionAlong(rect, point, direction_) * (maxValue_ - minValue_);
}

void Slider::awake() {
  value_ = constrained(value_);
}

GW_REGISTER(Slider)

}  // namespace gw
