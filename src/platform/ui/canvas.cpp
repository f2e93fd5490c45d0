/*
 * Validates the size a canvas is laid out in and turns a screen size into one scale factor. An
 * unusable size is stored and reported rather than refused, so scale() checks again on each call
 * and falls back to 1.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/object.h"

namespace gw {

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.doc(
      "The root of an interface: its widgets are laid out on a reference size scaled to the "
      "window.");
  c.field("sortOrder", &Canvas::sortOrder_, "canvases with a higher order draw on top");
  c.field("referenceWidth", &Canvas::referenceWidth_, "the width the layout is written for");
  c.field("referenceHeight", &Canvas::referenceHeight_, "the height the layout is written for");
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
  // Infinity would pass the > 0 tests and make the scale 0, hence isfinite.
  return std::isfinite(referenceWidth_) && std::isfinite(referenceHeight_) && referenceWidth_ > 0 &&
         referenceHeight_ > 0;
}

float Canvas::scale(ScreenSize screen) const {
  if (!validReference()) return 1;
  // One factor for both axes keeps proportions. For 1280 x 720 on a 1920 x 1200 screen the ratios
  // are 1.5 and about 1.67; 1.5 wins and 120 pixels of height are spare.
  return std::min(screen.width / referenceWidth_, screen.height / referenceHeight_);
}

GW_REGISTER(Canvas)

}  // namespace gw
