// Widget: anything laid out on a canvas, and Panel, a widget with an optional background.
//
// Layout, per axis, inside the parent's rect (the screen for a canvas's children; the rect of the
// nearest widget above, since scene objects without a widget pass their parent's rect through):
//   - anchorMin == anchorMax: the widget has "size" (reference pixels); its pivot point sits at
//     the anchor point of the parent rect moved by "offset";
//   - otherwise it stretches between the two anchor points, inset by "offset" at both ends.
// Anchors and pivot are fractions, (0, 0) the top-left corner and (1, 1) the bottom-right; pixel
// values are reference pixels times the canvas scale. The object's transform local position
// (x, y) moves the rect further by that many reference pixels, so code that places a widget at a
// marker's position moves it on screen. One widget lays out an object: the first on it.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/geometry.h"

namespace gw {

class Widget : public Component {
 public:
  static void describe(ClassBuilder<Widget>& c);

  Vec2 anchorMin() const { return {anchorMin_.x, anchorMin_.y}; }
  void setAnchorMin(Vec2 a) { anchorMin_ = {a.x, a.y, 0}; }
  Vec2 anchorMax() const { return {anchorMax_.x, anchorMax_.y}; }
  void setAnchorMax(Vec2 a) { anchorMax_ = {a.x, a.y, 0}; }
  Vec2 pivot() const { return {pivot_.x, pivot_.y}; }
  void setPivot(Vec2 p) { pivot_ = {p.x, p.y, 0}; }
  Vec2 offset() const { return {offset_.x, offset_.y}; }
  void setOffset(Vec2 o) { offset_ = {o.x, o.y, 0}; }
  Vec2 size() const { return {size_.x, size_.y}; }
  void setSize(Vec2 s) { size_ = {s.x, s.y, 0}; }

  // This widget's rect in screen pixels, inside its parent's rect.
  ScreenRect layoutIn(const ScreenRect& parent, float scale) const;

  // Whether a pointer over this widget stops here rather than reaching what lies below.
  virtual bool catchesPointer() const { return false; }

 private:
  // Scene data writes each as [x, y]; z is unused.
  Vec3 anchorMin_{0.5f, 0.5f, 0};
  Vec3 anchorMax_{0.5f, 0.5f, 0};
  Vec3 pivot_{0.5f, 0.5f, 0};
  Vec3 offset_{0, 0, 0};
  Vec3 size_{100, 100, 0};
};

// A panel draws its "color" behind its children; the default, fully transparent, draws nothing
// and lets the pointer through. A panel with a visible background blocks what lies below it.
class Panel : public Widget {
 public:
  static void describe(ClassBuilder<Panel>& c);

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool hasBackground() const { return color_.a > 0; }

  bool catchesPointer() const override { return hasBackground(); }

 private:
  Color color_{0, 0, 0, 0};
};

}  // namespace gw
