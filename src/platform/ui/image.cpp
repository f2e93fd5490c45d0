/*
 * Describes the image's fields and limits its fill: 1.5 is stored as 1, -0.2 as 0.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/finite.h"

namespace gw {

void Image::describe(ClassBuilder<Image>& c) {
  c.inherit<Widget>();
  c.field("color", &Image::color_);
  c.field("texture", &Image::texture_);
  c.field("fillAmount", &Image::fillAmount_);
}

void Image::setFillAmount(float amount) {
  // Must come before the clamp, which would turn infinity into 1 instead of refusing it.
  requireFinite(*this, "fillAmount", amount);
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::awake() {
  fillAmount_ = std::clamp(fillAmount_, 0.f, 1.f);
}

GW_REGISTER(Image)

}  // namespace gw
