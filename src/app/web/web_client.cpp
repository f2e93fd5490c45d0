/*
 * Turns browser events and animation frames into game input, runtime frames, pictures and sound. A
 * press is offered to the interface first and goes to the driving controls if it is not taken;
 * held keys and the device's tilt are recorded and handed over just before the runtime advances. A
 * pass refits the canvas, runs the frames that are due, draws the last through the runtime's
 * onDraw hook, then flushes changed preferences. The client must be opened successfully before it
 * is stepped, and the runtime, held by reference, must outlive it.
 */
#include "app/web/web_client.h"

#include <backends/imgui_impl_opengl3.h>
#include <emscripten.h>

#include <cstring>

#include "app/client/gl_api.h"
#include "platform/log.h"
#include "platform/services/ads.h"

namespace gw::web {
namespace {

// How far the device leans sideways, in degrees, for a full turn: as far as the desktop's
// accelerometer takes for its full turn.
constexpr double kFullTiltDegrees = 30;

Vec2 at(long x, long y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

WebClient::WebClient(Runtime& rt, std::string storeProblem)
    : rt_(rt), storeProblem_(std::move(storeProblem)), pacer_(rt.clock().frameDt()) {}

std::unique_ptr<WebClient> WebClient::open(Runtime& rt, std::string storeProblem,
                                           std::string& error) {
  // The constructor is private, out of reach of std::make_unique. If init() fails, returning
  // nullptr destroys the client, and the destructor undoes only as much as was set up.
  std::unique_ptr<WebClient> c(new WebClient(rt, std::move(storeProblem)));
  if (!c->init(error)) return nullptr;
  return c;
}

bool WebClient::init(std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = true;
  attrs.antialias = true;
  // Kept after presenting, so that a screenshot of the page shows the frame.
  attrs.preserveDrawingBuffer = true;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  // Emscripten reports failure as zero or a negative code; the destructor relies on the same test
  // to know whether there is a context to destroy.
  if (context_ <= 0) {
    error = "this browser has no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  fitCanvas();
  if (!view_.init(emscripten_webgl_get_proc_address, gl::Dialect::kEs3, error)) return false;
  imgui_ = view_.startInterface();
  if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
    error = "Dear ImGui could not start on WebGL 2";
    return false;
  }
  // Recorded only now, because the destructor must not shut down a backend that never started.
  backendStarted_ = true;
  listen();
  // Hooked last, once the view, the ImGui context and the backend that draw() uses are ready.
  rt_.onDraw = [this] { draw(); };
  return true;
}

WebClient::~WebClient() {
  // The hook captures this client, so it is cleared before anything draw() uses is torn down.
  rt_.onDraw = nullptr;
  pointer_.releaseAll();
  // The order matters from here: the backend needs its ImGui context to shut down, and the view is
  // released while the WebGL context still exists.
  if (backendStarted_) ImGui_ImplOpenGL3_Shutdown();
  if (imgui_) ImGui::DestroyContext(imgui_);
  if (context_ > 0) {
    view_.release();
    emscripten_webgl_destroy_context(context_);
  }
}

void WebClient::listen() {
  // The callbacks keep this pointer as their user data, so the client must stay at one address.
  emscripten_set_mousedown_callback(kCanvas, this, true, onMouse);
  emscripten_set_mousemove_callback(kCanvas, this, true, onMouse);
  // Released anywhere, even off the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, onMouse);
  emscripten_set_touchstart_callback(kCanvas, this, true, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, true, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, true, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, true, onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
  emscripten_set_deviceorientation_callback(this, true, onOrientation);
  emscripten_set_visibilitychange_callback(this, true, onVisibility);
}

void WebClient::pointerDown(int64_t id, Vec2 point) {
  Scene* scene = rt_.activeScene();
  // New presses are dropped during an interstitial ad, but moves and releases still pass, so a
  // press begun before the ad can end.
  if (!scene || rt_.service<Ads>().interstitialShowing()) return;
  if (!pointer_.down(*scene, screen_, id, point)) driving_.down(id, point);
}

void WebClient::pointerMove(int64_t id, Vec2 point) {
  if (Scene* scene = rt_.activeScene()) pointer_.move(*scene, screen_, id, point);
  driving_.move(id, point);
}

void WebClient::pointerUp(int64_t id, Vec2 point) {
  if (Scene* scene = rt_.activeScene()) pointer_.up(*scene, screen_, id, point);
  // Done even without a scene, so that a control held when the scene went away is still let go.
  driving_.up(id);
}

void WebClient::releaseHeld() {
  pointer_.releaseAll();
  driving_.releaseAll();
  keysHeld_.clear();
  focus_.clear();
}

client::DriveKeys WebClient::driveKeys() const {
  auto held = [&](const char* a, const char* b) {
    return keysHeld_.count(a) > 0 || keysHeld_.count(b) > 0;
  };
  client::DriveKeys k;
  // The codes name physical keys, so the W, A, S, D positions hold on other keyboard layouts.
  // Opposite keys held together set both flags.
  k.forward = held("KeyW", "ArrowUp");
  k.back = held("KeyS", "ArrowDown");
  k.left = held("KeyA", "ArrowLeft");
  k.right = held("KeyD", "ArrowRight");
  k.handbrake = keysHeld_.count("Space") > 0;
  return k;
}

EM_BOOL WebClient::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& c = *static_cast<WebClient*>(self);
  // Only the main button presses and releases. A move is let through because its button field
  // names no pressed button; the mask below tells whether this is a drag.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
  const Vec2 p = at(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) c.pointerDown(client::PointerInput::kMouse, p);
  // Bit 0 of the mask is the main button: 1 or 3 is a drag, 0 or 2 is not and is ignored.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && (e->buttons & 1))
    c.pointerMove(client::PointerInput::kMouse, p);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) c.pointerUp(client::PointerInput::kMouse, p);
  return true;
}

// Handled here, so the browser makes no mouse events of them and neither scrolls nor zooms.
EM_BOOL WebClient::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& c = *static_cast<WebClient*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not cause this event. With two down and one moving,
    // only the moving one is passed on.
    if (!t.isChanged) continue;
    const Vec2 p = at(t.targetX, t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) c.pointerDown(t.identifier, p);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) c.pointerMove(t.identifier, p);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      c.pointerUp(t.identifier, p);
  }
  return true;
}

EM_BOOL WebClient::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& c = *static_cast<WebClient*>(self);
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    c.keysHeld_.erase(e->code);
    return false;
  }
  if (e->repeat) return false;
  // Recorded before the scene and ad checks, so a driving key pressed during an ad counts as held
  // afterwards.
  c.keysHeld_.insert(e->code);
  Scene* scene = c.rt_.activeScene();
  if (!scene || c.rt_.service<Ads>().interstitialShowing()) return false;
  if (std::strcmp(e->key, "Escape") == 0) {
    c.focus_.key(*scene, c.screen_, client::InterfaceKey::Back);
  } else if (std::strcmp(e->key, "Enter") == 0) {
    c.focus_.key(*scene, c.screen_, client::InterfaceKey::Confirm);
  } else if (std::strcmp(e->key, "Tab") == 0) {
    c.focus_.key(*scene, c.screen_, client::InterfaceKey::NextFocus);
  } else {
    return false;  // the browser's own keys keep working
  }
  return true;
}

// The sideways lean of the device as the player holds it: gamma upright, beta on its side, by
// the screen's orientation angle.
EM_BOOL WebClient::onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* self) {
  // An angle of 0 is falsy in JavaScript, so window.orientation is tried next. That older property
  // gives -90 where the newer one gives 270, hence both are tested below.
  const int angle = EM_ASM_INT(
      { return (screen.orientation && screen.orientation.angle) || window.orientation || 0; });
  double lean = e->gamma;
  if (angle == 90) lean = e->beta;
  if (angle == -90 || angle == 270) lean = -e->beta;
  if (angle == 180) lean = -e->gamma;
  // A lean of 15 degrees gives 0.5 and one of -30 gives -1. Nothing is clamped here: 45 degrees
  // gives 1.5.
  static_cast<WebClient*>(self)->deviceTilt_ = static_cast<float>(lean / kFullTiltDegrees);
  return false;
}

EM_BOOL WebClient::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  if (e->hidden) static_cast<WebClient*>(self)->hidden();
  return false;
}

// A hidden page gets no animation frames: what was held is let go, and what the game has stored
// is flushed, as the tab may be closed next.
void WebClient::hidden() {
  // Releases made while the page is hidden may not be reported to it, which would leave a key or
  // finger held on return.
  releaseHeld();
  EM_ASM({ Module["gwFlushStore"](); });
}

// The canvas fills the page: its drawing buffer follows its size in CSS pixels times the device
// pixel ratio, and the game's screen is the CSS size, as a phone's points are.
void WebClient::fitCanvas() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // Kept at 1 or more, because draw() divides by both sizes.
  screen_ = {static_cast<float>(cssWidth > 1 ? cssWidth : 1),
             static_cast<float>(cssHeight > 1 ? cssHeight : 1)};
  // Rounded to the nearest pixel: 411 CSS pixels at a ratio of 1.5 make 616.5, so 617.
  const int w = static_cast<int>(screen_.width * ratio + 0.5);
  const int h = static_cast<int>(screen_.height * ratio + 0.5);
  // Setting a canvas's size clears its drawing buffer even when the size is the same, so it is set
  // only on a change.
  if (w != fbWidth_ || h != fbHeight_) {
    fbWidth_ = w;
    fbHeight_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
  }
}

void WebClient::step() {
  if (rt_.quitRequested()) return;
  const double now = emscripten_get_now() / 1000.0;
  fitCanvas();
  const int frames = pacer_.framesDue(now);
  for (int i = 0; i < frames && !rt_.quitRequested(); ++i) {
    // With three frames due, the first two only advance the game and the third is also drawn. With
    // none due, the canvas keeps its last picture.
    drawThisFrame_ = i == frames - 1;
    runFrame();
  }
  drawThisFrame_ = true;
  flushStoreIfChanged();
}

void WebClient::runFrame() {
  Scene* scene = rt_.activeScene();
  // The switch count also catches a new scene that happens to get the old one's address, which the
  // pointer alone would miss.
  if (scene != lastScene_ || rt_.scenes().switches() != lastSwitches_) {
    // What was held belonged to the old scene.
    releaseHeld();
    lastScene_ = scene;
    lastSwitches_ = rt_.scenes().switches();
  }
  // Layout, tilt and keys go in before the frame runs, so that the frame acts on the current
  // input.
  driving_.layout(rt_, screen_);
  driving_.setDeviceTilt(deviceTilt_);
  driving_.apply(rt_, driveKeys(), static_cast<float>(rt_.clock().frameDt()));
  rt_.frame();
}

void WebClient::draw() {
  if (!drawThisFrame_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(screen_.width, screen_.height);
  // Layout is in CSS pixels and this scales it to the buffer: 1170 over 390 gives 3.
  io.DisplayFramebufferScale = ImVec2(static_cast<float>(fbWidth_) / screen_.width,
                                      static_cast<float>(fbHeight_) / screen_.height);
  io.DeltaTime = static_cast<float>(rt_.clock().frameDt());
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  const client::CameraPose camera =
      view_.draw(rt_, screen_, fbWidth_, fbHeight_, pointer_, focus_.marked(), storeProblem_,
                 [this](ImDrawList& dl, std::vector<ScreenRect>& keepClear) {
                   driving_.drawKeepingClear(dl, view_.font(), keepClear);
                 });
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The listener is the camera just drawn, so this has to follow the view. Frames that are not
  // drawn leave the voices as they were.
  audio_.update(rt_, camera.position);
}

void WebClient::flushStoreIfChanged() {
  const Prefs::Map& now = rt_.prefs().values();
  // Compares whole maps, so a value written again unchanged causes no flush. The copy starts
  // empty, so the first pass that finds any preference flushes once.
  if (now == flushed_) return;
  flushed_ = now;
  EM_ASM({ Module["gwFlushStore"](); });
}

}  // namespace gw::web
