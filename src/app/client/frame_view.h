// FrameView: what one drawn frame shows, the same in a desktop window and on a browser page: the
// active scene through the scene renderer, its canvases through the interface painter, the
// host's own overlays, the ads and the store notice, all in one Dear ImGui frame. The host owns
// the window, the GL context and the ImGui context; it starts the ImGui frame, calls draw, and
// presents.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "app/client/draw_list.h"
#include "app/client/gl_api.h"
#include "app/client/pointer_input.h"
#include "app/client/scene_renderer.h"
#include "app/client/ui_painter.h"
#include "platform/runtime.h"

namespace gw::client {

class FrameView {
 public:
  // After the interface, before the ads: the host's own controls, which add their rects to
  // keepClear so that no banner covers them.
  using Overlay = std::function<void(ImDrawList& dl, std::vector<ScreenRect>& keepClear)>;

  // Loads the GL functions of the current context through the host's lookup, says which GL runs,
  // and readies the renderer and the painter.
  bool init(void* (*glLookup)(const char* name), gl::Dialect dialect, std::string& error);
  void release();
  // Makes the Dear ImGui context, which the host destroys: nothing remembered between runs, the
  // interface font built large and drawn scaled down so text stays sharp at phone sizes (the
  // default font where no font file is found).
  ImGuiContext* startInterface();

  // Draws the frame into the current ImGui frame and the framebuffer of fbWidth x fbHeight
  // pixels, for a screen of `screen` points; returns the camera it was seen from. Without a
  // scene it only clears, then runs emptyFrame.
  CameraPose draw(Runtime& rt, ScreenSize screen, int fbWidth, int fbHeight,
                  const PointerInput& pointer, const GameObject* marked,
                  const std::string& storeProblem, const Overlay& overlay,
                  const std::function<void(int, int)>& emptyFrame = {});

  ImFont* font() const { return font_; }
  const SceneRenderer& renderer() const { return renderer_; }
  SceneRenderer& renderer() { return renderer_; }
  const UiPainter& painter() const { return painter_; }

 private:
  ImFont* font_ = nullptr;
  SceneRenderer renderer_;
  UiPainter painter_;
  DrawList drawList_;
  ModelLibrary* models_ = nullptr;  // of the runtime's assets folder, found at the first scene
  std::vector<ScreenRect> keepClear_;
};

}  // namespace gw::client
