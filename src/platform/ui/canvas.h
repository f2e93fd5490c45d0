// Canvas: the root of a tree of widgets. It covers the whole screen; the widgets under it are laid
// out in reference pixels of a reference screen (1280x720 by default) and scaled to the real
// screen by min(screen width / reference width, screen height / reference height), so the whole
// reference layout stays visible at any aspect ratio. Canvases are drawn by "sortOrder", lower
// first; equal orders follow scene order. A canvas shows while its object is active in hierarchy:
// interfaces are shown and hidden by activating objects.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/ui/geometry.h"

namespace gw {

class Canvas : public Component {
 public:
  static void describe(ClassBuilder<Canvas>& c);

  int32_t sortOrder() const { return sortOrder_; }
  void setSortOrder(int32_t order) { sortOrder_ = order; }
  Vec2 referenceSize() const { return {referenceWidth_, referenceHeight_}; }
  // A size that is not positive and finite is a scene error; the canvas then draws unscaled.
  void setReferenceSize(Vec2 size);

  // Screen pixels per reference pixel on a screen of this size.
  float scale(ScreenSize screen) const;

  void awake() override;

 private:
  bool validReference() const;
  void checkReference() const;

  int32_t sortOrder_ = 0;
  float referenceWidth_ = 1280;
  float referenceHeight_ = 720;
};

}  // namespace gw
