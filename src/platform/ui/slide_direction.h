// The direction in which a slider's or scrollbar's value grows across its rect, and the fraction
// of the way along it that a screen point lies, for turning a drag into a value.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/reflect.h"
#include "platform/ui/geometry.h"

namespace gw {

enum class SlideDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumTraits<SlideDirection> {
  static constexpr std::pair<const char*, SlideDirection> values[] = {
      {"leftToRight", SlideDirection::LeftToRight},
      {"rightToLeft", SlideDirection::RightToLeft},
      {"bottomToTop", SlideDirection::BottomToTop},
      {"topToBottom", SlideDirection::TopToBottom},
  };
};

// 0 at the start of the direction, 1 at its end, clamped; 0 for a rect of no length.
float fractionAlong(const ScreenRect& rect, Vec2 point, SlideDirection direction);

}  // namespace gw
