/*
 * Chooses the line that warns the player about unsaved progress, and paints it on a red strip
 * across the bottom of the window.
 */
#include "app/client/store_notice.h"

#include <algorithm>

#include "app/client/ui_painter.h"

namespace gw::client {

std::string storeNotice(const std::string& startProblem, const Prefs& prefs) {
  // A write failure takes precedence over the problem found at start.
  if (!prefs.saved()) return "Progress is not being saved: " + prefs.writeError();
  return startProblem;
}

void drawStoreNotice(const std::string& text, ScreenSize screen, ImDrawList& dl, ImFont* font) {
  // The floor is 23.4 pixels, which applies to windows less than 585 pixels high.
  const float height = std::max(UiPainter::kMinTextPixels * 1.8f, screen.height * 0.04f);
  const ScreenRect strip{0, screen.height - height, screen.width, height};
  dl.AddRectFilled(ImVec2(strip.x, strip.y), ImVec2(strip.right(), strip.bottom()),
                   IM_COL32(120, 20, 20, 230));
  drawTextIn(dl, font, height * 0.55f, strip, IM_COL32(255, 255, 255, 255), text.c_str(), 0.5f);
}

}  // namespace gw::client
