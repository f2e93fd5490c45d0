/*
 * Keeps an image's fill within 0..1 on both ways in: the setter for values from code, awake for
 * those written straight into the field.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/finite.h"

namespace gw {

void Image::describe(ClassBuilder<Image>& c) {
  c.doc("An image widget: a colour or a texture, filled in part or whole.");
  c.inherit<Widget>();
  c.field("color", &Image::color_, "its colour");
  c.field("texture", &Image::texture_, gw::when("it draws; unset: the colour alone"),
          "the texture drawn, an asset of the file");
  c.field("fillAmount", &Image::fillAmount_, "the part drawn, 0 to 1");
}

void Image::setFillAmount(float amount) {
  // Must precede the clamp: NaN compares false with both bounds and would be stored.
  requireFinite(*this, "fillAmount", amount);
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::awake() {
  fillAmount_ = std::clamp(fillAmount_, 0.f, 1.f);
}

GW_REGISTER(Image)

}  // namespace gw
