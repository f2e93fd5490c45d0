// DesktopClient: the game in a window. It owns the SDL window with its OpenGL 3.3 core context,
// Dear ImGui, the sound device, and the loop: each iteration reads the window's events (mouse,
// fingers, keys), then runs the runtime frames that the wall clock has made due (frame_pacer.h):
// each feeds the held controls and ticks the input script before it, and the last one's drawing
// step renders the scene and the interface. Then it waits for the next frame, the device's
// frame-rate cap and vertical sync. Game time advances by the fixed frame time as in a headless
// run, so the same script takes the same game time in both.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/client/accelerometer_tilt.h"
#include "app/client/audio_output.h"
#include "app/client/button_focus.h"
#include "app/client/driving_controls.h"
#include "app/client/frame_pacer.h"
#include "app/client/frame_view.h"
#include "app/client/joystick_keys.h"
#include "app/client/pointer_input.h"
#include "app/client/screenshot.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "platform/runtime.h"

namespace gw::client {

struct ClientOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  // Each written once the game time reaches its time, in time order; the run ends after the last.
  std::vector<Screenshot> screenshots;
  std::optional<double> maxSeconds;  // unscaled game seconds, then the run ends
  // Keep game time with the wall clock, honour the device's target frame rate and vertical
  // sync; off, every step runs framesPerStep frames as fast as they run, drawing the last one
  // and every one that a screenshot is due at.
  bool frameCap = true;
  int framesPerStep = 1;
  bool helpLine = true;      // the line at the bottom that points to the keys' help
  std::string storeProblem;  // why progress cannot be saved, found at start; empty when it can
};

// Whether a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool displayNamed();

class DesktopClient {
 public:
  static constexpr const char* kTitle = "Groundworks";

  // Opens the window on a started runtime. nullptr with the reason when there is no display or
  // no OpenGL 3.3.
  static std::unique_ptr<DesktopClient> open(Runtime& rt, const ClientOptions& options,
                                             std::string& error);
  ~DesktopClient();
  DesktopClient(const DesktopClient&) = delete;
  DesktopClient& operator=(const DesktopClient&) = delete;

  // The script to tick before each frame; `steps` is its step list, for checking that each press
  // lands where the widget is drawn.
  void setScript(ScriptPlayer* player, const script::Script* steps);

  // One iteration of the loop; false once the run is over.
  bool step();
  // Steps until the run is over. 0 on a clean end; 1 when a screenshot could not be written or
  // was never taken, the script failed or a scene error was logged.
  int run();

  // Keeps the picture of the next frame drawn.
  void requestPicture() { wantPicture_ = true; }
  const Picture& picture() const { return picture_; }
  ScreenSize screen() const;
  SDL_Window* window() const { return window_; }
  PointerInput& pointer() { return pointer_; }
  const SceneRenderer& renderer() const { return view_.renderer(); }
  SceneRenderer& renderer() { return view_.renderer(); }
  // Wall seconds of each frame since the last clear, for the benchmark.
  const std::vector<double>& frameTimes() const { return frameTimes_; }
  void clearFrameTimes() { frameTimes_.clear(); }
  // Drawn after the clear of a frame without a scene, before the interface: the benchmark's
  // reference passes, measured beside the bare floor.
  void setEmptyFramePass(std::function<void(int width, int height)> pass) {
    emptyFramePass_ = std::move(pass);
  }
  bool helpShown() const { return help_; }
  const std::string& scriptError() const { return scriptError_; }
  // Screenshots written so far.
  std::size_t screenshotsWritten() const { return nextShot_; }

 private:
  DesktopClient(Runtime& rt, const ClientOptions& options);
  bool init(std::string& error);
  void pollEvents();
  void keyDown(const SDL_KeyboardEvent& key);
  void pointerDown(int64_t id, Vec2 point);
  void pointerMove(int64_t id, Vec2 point);
  void pointerUp(int64_t id, Vec2 point);
  bool inputBlocked() const;
  void checkScriptStep();
  void runFrame();
  double wallSeconds() const;
  void draw();
  void drawHelp();
  void drawHelpReminder(ImDrawList& dl, const std::vector<ScreenRect>& keepClear);
  void pace(uint64_t frameStart);
  void toggleFullscreen();
  bool screenshotDue() const;
  void takeScreenshot();

  Runtime& rt_;
  ClientOptions options_;
  FramePacer pacer_;
  bool drawThisFrame_ = true;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool sdlStarted_ = false;
  bool backendsStarted_ = false;
  std::unique_ptr<AudioOutput> audio_;
  FrameView view_;
  PointerInput pointer_;
  DrivingControls driving_;
  AccelerometerTilt accelerometer_;
  JoystickKeys joystickKeys_;
  ButtonFocus focus_;
  std::vector<ScreenRect> reminderClear_;  // what the host keeps clear and the shown texts

  ScriptPlayer* player_ = nullptr;
  const script::Script* steps_ = nullptr;
  std::size_t checkedStep_ = SIZE_MAX;
  std::string scriptError_;

  Picture picture_;
  bool wantPicture_ = false;
  std::size_t nextShot_ = 0;
  bool screenshotFailed_ = false;
  bool quit_ = false;
  bool help_ = false;
  bool fullscreen_ = false;
  int swapInterval_ = -1;
  Scene* lastScene_ = nullptr;
  std::size_t lastSwitches_ = 0;
  double startUnscaled_ = 0;
  std::vector<double> frameTimes_;
  std::function<void(int, int)> emptyFramePass_;
};

}  // namespace gw::client
