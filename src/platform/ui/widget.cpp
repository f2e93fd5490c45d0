/*
 * Computes a widget's screen rect from its parent's rect and the canvas scale. layoutIn solves the
 * horizontal and vertical axes independently with layoutAxis, then shifts the result by the
 * object's local position.
 */
#include "platform/ui/widget.h"

#include <algorithm>

#include "platform/transform.h"

namespace gw {
namespace {

struct Span {
  float start, length;
};

// Equal anchors give a fixed size. In a parent from 0 to 400, with anchors and pivot 0.5, size
// 100, offset 10 and scale 1, the length is 100, the anchor lies at 200 and the start is 200 + 10
// - 50 = 160. With differing anchors, size and pivot play no part.
Span layoutAxis(Span parent, float anchorMin, float anchorMax, float pivot, float offset,
                float size, float scale) {
  if (anchorMin == anchorMax) {
    float length = std::max(0.f, size * scale);
    float anchor = parent.start + anchorMin * parent.length;
    return {anchor + offset * scale - pivot * length, length};
  }
  float lo = parent.start + anchorMin * parent.length + offset * scale;
  float hi = parent.start + anchorMax * parent.length - offset * scale;
  // Insets larger than the stretch collapse the widget onto the middle.
  if (hi < lo) return {(lo + hi) / 2, 0};
  return {lo, hi - lo};
}

}  // namespace

void Widget::describe(ClassBuilder<Widget>& c) {
  c.doc("A laid-out rectangle of an interface: anchors, pivot, offset and size on its parent.");
  c.field("anchorMin", &Widget::anchorMin_, "the lower left anchor on the parent, 0 to 1");
  c.field("anchorMax", &Widget::anchorMax_, "the upper right anchor on the parent, 0 to 1");
  c.field("pivot", &Widget::pivot_, "the point of itself placed at the offset, 0 to 1");
  c.field("offset", &Widget::offset_, "its position from the anchors");
  c.field("size", &Widget::size_, "its size, added to the anchors' span");
}

ScreenRect Widget::layoutIn(const ScreenRect& parent, float scale) const {
  Vec2 lo = anchorMin(), hi = anchorMax(), pv = pivot(), off = offset(), sz = size();
  Vec3 moved = transform().localPosition();
  Span h = layoutAxis({parent.x, parent.width}, lo.x, hi.x, pv.x, off.x, sz.x, scale);
  Span v = layoutAxis({parent.y, parent.height}, lo.y, hi.y, pv.y, off.y, sz.y, scale);
  // Unlike offset, which insets both ends of a stretched widget, the local position moves the
  // whole rect and keeps its lengths.
  return {h.start + moved.x * scale, v.start + moved.y * scale, h.length, v.length};
}

void Panel::describe(ClassBuilder<Panel>& c) {
  c.doc("A plain coloured panel widget.");
  c.inherit<Widget>();
  c.field("color", &Panel::color_, "its colour");
}

GW_REGISTER(Widget)
GW_REGISTER(Panel)

}  // namespace gw
