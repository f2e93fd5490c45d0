// UiPainter: draws every shown canvas of the scene with Dear ImGui's draw lists, laid out by the
// runtime's layout for the window's size: panels, images, buttons (pressed, locked and focused
// looks), sliders, scrollbars, joysticks and text. It also records where the reachable controls
// are, so overlays (ads) can keep off them. An opaque panel over the whole window hides all that is
// drawn before it, the scene included: the painter names it as the cover, and skips what lies
// under it and the cover's own fill, which the caller clears the window with instead.
#pragma once

#include <imgui.h>

#include <optional>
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

  // The colour of the last shown opaque panel that fills the screen, from the last draw; none
  // when the scene shows through.
  const std::optional<Color>& cover() const { return coverColor_; }

  // The rects of the controls a player can reach, from the last draw.
  const std::vector<ScreenRect>& reachableRects() const { return reachable_; }
  // The rects of the texts shown in the last draw.
  const std::vector<ScreenRect>& textRects() const { return texts_; }

 private:
  void findCover(ScreenSize screen);
  void noteReachable(GameObject& obj, const ScreenRect& r);
  void drawObject(GameObject& obj, const ScreenRect& r, float scale, ImDrawList& dl, ImFont* font,
                  const PointerInput& pointer, const GameObject* focused);

  std::vector<Canvas*> canvases_;
  std::vector<ScreenRect> reachable_;
  std::vector<ScreenRect> texts_;
  const GameObject* cover_ = nullptr;
  std::optional<Color> coverColor_;
  GLuint patternTextures_[8] = {};
};

// Text in a rect: each line aligned (0 left, 0.5 centre, 1 right) and the block centred
// vertically; lines too wide for the rect wrap between words, and a block too big for it, or a
// word too wide for it, is drawn smaller.
void drawTextIn(ImDrawList& dl, ImFont* font, float size, const ScreenRect& r, ImU32 color,
                const char* text, float align);

ImU32 toImColor(Color c, float alphaScale = 1);

}  // namespace gw::client
