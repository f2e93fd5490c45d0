/*
 * Checks the reference size and turns it into a scale for a given screen. awake and
 * setReferenceSize report a bad size, while scale tests it silently, so drawing every frame does
 * not repeat the error.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/object.h"

namespace gw {

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.field("sortOrder", &Canvas::sortOrder_);
  c.field("referenceWidth", &Canvas::referenceWidth_);
  c.field("referenceHeight", &Canvas::referenceHeight_);
}

void Canvas::awake() {
  checkReference();
}

void Canvas::checkReference() const {
  if (!validReference()) {
    Log::sceneError("Canvas.referenceWidth/referenceHeight on " + gameObject().path() + ": " +
                    std::to_string(referenceWidth_) + " x " + std::to_string(referenceHeight_) +
                    " is not a positive size; the canvas is drawn unscaled");
  }
}

void Canvas::setReferenceSize(Vec2 size) {
  referenceWidth_ = size.x;
  referenceHeight_ = size.y;
  checkReference();
}

bool Canvas::validReference() const {
  // Infinity would pass the > 0 tests and make the scale 0, so finiteness is tested as well.
  return std::isfinite(referenceWidth_) && std::isfinite(referenceHeight_) && referenceWidth_ > 0 &&
         referenceHeight_ > 0;
}

float Canvas::scale(ScreenSize screen) const {
  if (!validReference()) return 1;
  // For 1280 x 720 on a 1600 x 720 screen the ratios are 1.25 and 1; taking 1 keeps the full
  // height visible.
  return std::min(screen.width / referenceWidth_, screen.height / referenceHeight_);
}

GW_REGISTER(Canvas)

}  // namespace gw
