/*
 * Works out rects by climbing from an object to its canvas, then laying out back down. screenRect
 * gets the canvas from canvasOf, and rectBelow recurses to it first, so each parent's rect is
 * known before its child's.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/scene.h"

namespace gw {
namespace {

ScreenRect rectBelow(const GameObject& obj, const GameObject& canvasObj, const ScreenRect& whole,
                     float scale) {
  // Ends the recursion. obj must be the canvas object or lie below it, or the climb would
  // dereference a null parent.
  if (&obj == &canvasObj) return whole;
  ScreenRect parent = rectBelow(*obj.parent(), canvasObj, whole, scale);
  const Widget* w = obj.getComponent<Widget>();
  return w ? w->layoutIn(parent, scale) : parent;
}

}  // namespace

Canvas* canvasOf(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parent()) {
    if (Canvas* c = o->getComponent<Canvas>()) return c;
  }
  return nullptr;
}

std::optional<ScreenRect> screenRect(const GameObject& obj, ScreenSize screen) {
  const Canvas* canvas = canvasOf(obj);
  if (!canvas) return std::nullopt;
  ScreenRect whole{0, 0, screen.width, screen.height};
  return rectBelow(obj, canvas->gameObject(), whole, canvas->scale(screen));
}

void canvasesInDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  scene.forEachObject([&](const GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    if (Canvas* c = obj.getComponent<Canvas>()) out.push_back(c);
  });
  // The list is in scene order here; an unstable sort could shuffle canvases with equal sortOrder.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder() < b->sortOrder();
  });
}

}  // namespace gw
