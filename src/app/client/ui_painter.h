// UiPainter: draws every shown canvas of the scene with Dear ImGui's draw lists, laid out by the
// runtime's layout for the window's size: panels, images, buttons (pressed, locked and focused
// looks), sliders, scrollbars, joysticks and text. It also records where the reachable controls
// are, so overlays (ads) can keep off them.
#pragma once

#include <imgui.h>

#include <vector>

#include "app/client/gl_api.h"
#include "app/client/pointer_input.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/geometry.h"

namespace gw::client {

class UiPainter {
 public:
  // The smallest text drawn, in screen pixels, so labels stay readable on a small window.
  static constexpr float kMinTextPixels = 13;

  // After the ImGui context and its GL backend exist: the pattern images for Image widgets.
  void init();
  ~UiPainter();

  void draw(Scene& scene, ScreenSize screen, ImDrawList& dl, ImFont* font,
            const PointerInput& pointer, const GameObject* focused);

  // The rects of the controls a player can reach, from the last draw.
  const std::vector<ScreenRect>& reachableRects() const { return reachable_; }

 private:
  void drawObject(GameObject& obj, const ScreenRect& r, float scale, ImDrawList& dl, ImFont* font,
                  const PointerInput& pointer, const GameObject* focused);

  std::vector<Canvas*> canvases_;
  std::vector<ScreenRect> reachable_;
  GLuint patternTextures_[8] = {};
};

// Text in a rect: each line aligned (0 left, 0.5 centre, 1 right) and the block centred
// vertically; lines too wide for the rect wrap, and a block too big for it is drawn smaller.
void drawTextIn(ImDrawList& dl, ImFont* font, float size, const ScreenRect& r, ImU32 color,
                const char* text, float align);

ImU32 toImColor(Color c, float alphaScale = 1);

}  // namespace gw::client
