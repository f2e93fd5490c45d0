// Where widgets are on screen: the rect of any object under a canvas, and a walk over a canvas's
// visible widgets in draw order, computing each rect once. The client draws with these and the
// input path hit-tests with them, so a script clicking "where the widget is drawn" and a player
// clicking it agree.
//
// Draw order: canvases by sort order (lower first, ties in scene order); within a canvas, depth
// first in scene order, so children are drawn over their parent and later siblings over earlier
// ones. A canvas nested under another is drawn in its own turn, not as part of the outer one.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"
#include "platform/ui/widget.h"

namespace gw {

class Scene;

// The canvas an object is drawn on: the nearest Canvas on it or above it; nullptr when none.
Canvas* canvasOf(const GameObject& obj);

// The object's rect in screen pixels on a screen of this size: the whole screen for the canvas
// object itself, its parent's rect for an object without a widget. nullopt when the object is not
// under a canvas.
std::optional<ScreenRect> screenRect(const GameObject& obj, ScreenSize screen);

// The canvases that are drawn (active in hierarchy), in draw order. Fills `out`
// (cleared first) so a caller drawing every frame can reuse its storage.
void canvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& out);

namespace detail {
template <class F>
void visitWidgets(const GameObject& parent, const ScreenRect& parentRect, float scale, F& f) {
  // Index loop: a drawing callback may add objects.
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    GameObject& obj = parent.child(i);
    if (!obj.activeInHierarchy() || obj.getComponent<Canvas>()) continue;
    const Widget* w = obj.getComponent<Widget>();
    ScreenRect rect = w ? w->layoutIn(parentRect, scale) : parentRect;
    if (w) f(obj, rect);
    visitWidgets(obj, rect, scale, f);
  }
}
}  // namespace detail

// Calls f(GameObject&, const ScreenRect&) for each object active in hierarchy under the canvas
// that carries a widget, in draw order. Objects without a widget are walked through.
template <class F>
void forEachWidget(const Canvas& canvas, ScreenSize screen, F&& f) {
  ScreenRect whole{0, 0, screen.width, screen.height};
  detail::visitWidgets(canvas.gameObject(), whole, canvas.scale(screen), f);
}

}  // namespace gw
