// Scrollbar: a lever or scroll handle with a value from 0 to 1 that calls "onValueChanged"
// whenever the stored value actually changes. "handleSize" is the handle's share of the track
// (0..1; it cannot be called "size", the widget's layout size). With "numberOfSteps" above 1 the
// value snaps to that many evenly spaced positions; 0 or 1 means continuous. A value that is not a
// finite number is refused with std::invalid_argument and nothing changes.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/binding.h"
#include "platform/reflect.h"
#include "platform/ui/geometry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"

namespace gw {

class Scrollbar : public Selectable {
 public:
  static void describe(ClassBuilder<Scrollbar>& c);

  float value() const { return value_; }
  float handleSize() const { return handleSize_; }
  int32_t numberOfSteps() const { return numberOfSteps_; }
  SlideDirection direction() const { return direction_; }

  // Notify when the stored value changes, whoever calls them; false only when the value-changed
  // operation raised (logged as a scene error naming the scrollbar).
  bool setValue(float v);
  bool setNumberOfSteps(int32_t steps);
  void setValueWithoutNotify(float v);
  // Clamped into 0..1.
  void setHandleSize(float size);
  void setDirection(SlideDirection d) { direction_ = d; }
  const Binding& onValueChanged() const { return onValueChanged_; }
  void setOnValueChanged(Binding b) { onValueChanged_ = std::move(b); }

  // The value that puts the handle's centre under a screen point of a scrollbar drawn in `rect`.
  float valueAt(const ScreenRect& rect, Vec2 point) const;

  // Brings scene-written values into range, without notifying.
  void awake() override;

 private:
  float constrained(float v) const;
  bool store(float v);

  float value_ = 0;
  float handleSize_ = 0.2f;
  int32_t numberOfSteps_ = 0;
  Binding onValueChanged_;
  SlideDirection direction_ = SlideDirection::LeftToRight;
};

}  // namespace gw
