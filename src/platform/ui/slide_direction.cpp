/*
 * Projects a screen point onto a rect's horizontal or vertical axis as a clamped fraction, flipped
 * for the two reversed directions.
 */
#include "platform/ui/slide_direction.h"

#include <algorithm>

namespace gw {

float fractionAlong(const ScreenRect& rect, Vec2 point, SlideDirection direction) {
  bool horizontal =
      direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  float length = horizontal ? rect.width : rect.height;
  // Negated so that a NaN length also returns 0.
  if (!(length > 0)) return 0;
  float t = horizontal ? (point.x - rect.x) / length : (point.y - rect.y) / length;
  t = std::clamp(t, 0.f, 1.f);
  bool reversed =
      direction == SlideDirection::RightToLeft || direction == SlideDirection::BottomToTop;
  // Screen y grows downwards, so BottomToTop is the flipped one.
  return reversed ? 1 - t : t;
}

}  // namespace gw
