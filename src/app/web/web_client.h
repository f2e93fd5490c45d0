// WebClient: the game on a browser page, the web's counterpart of the desktop client. It owns the
// WebGL 2 context on the page's canvas, Dear ImGui, the sound's mixer (web_audio.h) and the page's
// event callbacks (mouse, several fingers, keys, the device's orientation for the gyro steering,
// page visibility), and runs one pass of the loop at each animation frame: the runtime frames that
// the wall clock has made due (frame_pacer.h, which also drops the long gap of a hidden tab coming
// back), the last one drawn through the shared FrameView at the canvas's size and device pixel
// ratio. After a pass that changed the preference store it flushes the browser's persistent
// storage, so that closing the tab loses nothing.
#pragma once

#include <emscripten/html5.h>
#include <imgui.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/client/button_focus.h"
#include "app/client/driving_controls.h"
#include "app/client/frame_pacer.h"
#include "app/client/frame_view.h"
#include "app/client/pointer_input.h"
#include "app/web/web_audio.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace gw::web {

class WebClient {
 public:
  static constexpr const char* kCanvas = "#canvas";

  // Opens the WebGL 2 context on the started runtime; nullptr with the reason when the page has
  // none.
  static std::unique_ptr<WebClient> open(Runtime& rt, std::string storeProblem, std::string& error);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // One pass of the loop, at an animation frame.
  void step();
  ScreenSize screen() const { return screen_; }
  const client::DrivingControls& driving() const { return driving_; }
  WebAudio& audio() { return audio_; }

 private:
  WebClient(Runtime& rt, std::string storeProblem);
  bool init(std::string& error);
  void listen();
  void pointerDown(int64_t id, Vec2 point);
  void pointerMove(int64_t id, Vec2 point);
  void pointerUp(int64_t id, Vec2 point);
  void releaseHeld();
  client::DriveKeys driveKeys() const;
  void hidden();
  void fitCanvas();
  void runFrame();
  void draw();
  void flushStoreIfChanged();

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL onOrientation(int type, const EmscriptenDeviceOrientationEvent* e, void* self);
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);

  Runtime& rt_;
  std::string storeProblem_;
  client::FramePacer pacer_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  ImGuiContext* imgui_ = nullptr;
  bool backendStarted_ = false;
  client::FrameView view_;
  client::PointerInput pointer_;
  client::ButtonFocus focus_;
  client::DrivingControls driving_;
  WebAudio audio_;
  std::set<std::string> keysHeld_;  // KeyboardEvent.code of each key down
  std::optional<float> deviceTilt_;
  ScreenSize screen_{1, 1};
  int fbWidth_ = 1, fbHeight_ = 1;
  bool drawThisFrame_ = true;
  Scene* lastScene_ = nullptr;
  std::size_t lastSwitches_ = 0;
  Prefs::Map flushed_;
};

}  // namespace gw::web
