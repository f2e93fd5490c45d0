// Slider: a value between "minValue" and "maxValue", optionally whole numbers, that calls
// "onValueChanged" whenever the stored value actually changes (an operation taking a float
// receives the new value). Every way of setting it keeps the value in range: it is rounded when
// whole numbers are on (half away from zero), then clamped, so a range with min above max is
// read as [max, min]. A value that is not a finite number is refused with std::invalid_argument
// and nothing changes.
#pragma once

#include <utility>

#include "platform/binding.h"
#include "platform/reflect.h"
#include "platform/ui/geometry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"

namespace gw {

class Slider : public Selectable {
 public:
  static void describe(ClassBuilder<Slider>& c);

  float value() const { return value_; }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  SlideDirection direction() const { return direction_; }
  // Where the value lies in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;

  // Each setter notifies when the stored value changes, whoever calls it, and returns false only
  // when the value-changed operation raised (logged as a scene error naming the slider).
  bool setValue(float v);
  bool setMinValue(float v);
  bool setMaxValue(float v);
  bool setWholeNumbers(bool on);
  void setValueWithoutNotify(float v);
  void setDirection(SlideDirection d) { direction_ = d; }
  const Binding& onValueChanged() const { return onValueChanged_; }
  void setOnValueChanged(Binding b) { onValueChanged_ = std::move(b); }

  // The value under a screen point of a slider drawn in `rect`, for a drag.
  float valueAt(const ScreenRect& rect, Vec2 point) const;

  // Brings a scene-written value into range, without notifying.
  void awake() override;

 private:
  float constrained(float v) const;
  bool store(float v);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  Binding onValueChanged_;
  SlideDirection direction_ = SlideDirection::LeftToRight;
};

}  // namespace gw
