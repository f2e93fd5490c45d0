/*
 * Runs the game in an SDL window. run repeats step until it returns false; step polls events,
 * works out how many game frames to run and passes each through runFrame, which applies held input
 * and the script before it advances the runtime. The picture is made in draw, which init installs
 * as the runtime's onDraw hook. Presses are offered to the interface first and to the driving
 * controls second. quit_ is shared by the event and screenshot code and ends the loop.
 */
#include "app/client/desktop_client.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <type_traits>

#include "app/client/ad_placeholders.h"
#include "app/client/gl_api.h"
#include "app/client/sdl_drive_keys.h"
#include "platform/log.h"
#include "platform/services/ads.h"
#include "platform/services/device.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"

namespace gw::client {
namespace {

struct HelpLine {
  const char* keys;
  const char* what;
};
constexpr HelpLine kHelpLines[] = {
    {"W A S D or arrows", "drive or walk"},
    {"Space", "handbrake"},
    {"I J K L", "left machine stick, \"Turn and boom\""},
    {"T F G H", "right machine stick, \"Arm and bucket\""},
    {"Tab", "move the focus between buttons"},
    {"Enter", "press the focused button, or the panel's OK"},
    {"Esc", "back or pause (closes this help first)"},
    {"F11, Alt+Enter", "full screen on or off"},
    {"F1", "this help"},
    {"Mouse, fingers", "press buttons, drag sliders, sticks and the wheel"},
};
constexpr const char* kHelpReminder = "F1  keys and help";

// A variable set to an empty text counts as unset.
bool nonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool displayNamed() {
  return nonEmptyEnv("DISPLAY") || nonEmptyEnv("WAYLAND_DISPLAY");
}

DesktopClient::DesktopClient(Runtime& rt, const ClientOptions& options)
    : rt_(rt), options_(options), pacer_(rt.clock().frameDt()), fullscreen_(options.fullscreen) {
  // Room for 65536 passes, about 18 minutes at 60 a second, before step's push_back has to
  // reallocate.
  frameTimes_.reserve(1 << 16);
  reminderClear_.reserve(128);
}

std::unique_ptr<DesktopClient> DesktopClient::open(Runtime& rt, const ClientOptions& options,
                                                   std::string& error) {
  if (!displayNamed()) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  std::unique_ptr<DesktopClient> c(new DesktopClient(rt, options));
  // When init stops half way, the destructor undoes just the parts that were started, going by the
  // handles and flags set so far.
  if (!c->init(error)) return nullptr;
  return c;
}

bool DesktopClient::init(std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // SDL applies these attributes when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Loading GL functions needs the context made current just above.
  if (!view_.init(SDL_GL_GetProcAddress, gl::Dialect::kCore33, error)) return false;
  // The ImGui context has to exist before the two backends below can attach to it.
  imgui_ = view_.startInterface();
  if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "Dear ImGui could not start on this window";
    return false;
  }
  backendsStarted_ = true;
  audio_ = std::make_unique<AudioOutput>();

  // The hook captures this, so the client must stay at one address, and its destructor clears the
  // hook before anything else.
  rt_.onDraw = [this] { draw(); };
  // maxSeconds is measured from here, not from the start of the runtime.
  startUnscaled_ = rt_.clock().unscaledTime();
  return true;
}

// Takes things down in reverse order of need: the hook first, audio while SDL still runs, the
// ImGui backends before their context, the view's resources before the GL context, and SDL itself
// last. Each part is guarded, since init may have failed before it was made.
DesktopClient::~DesktopClient() {
  rt_.onDraw = nullptr;
  pointer_.releaseAll();
  audio_.reset();
  if (backendsStarted_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  if (imgui_) ImGui::DestroyContext(imgui_);
  if (context_) {
    view_.release();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

void DesktopClient::setScript(ScriptPlayer* player, const script::Script* steps) {
  player_ = player;
  steps_ = steps;
  // No step has this index, so the first step of a new script is checked.
  checkedStep_ = SIZE_MAX;
}

// The size in window units, the same as mouse events use. On a high-density display the
// framebuffer may have more pixels, which draw asks for separately.
ScreenSize DesktopClient::screen() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// An open help window blocks a press only when ImGui wants the mouse, so the game can still be
// used beside it.
bool DesktopClient::inputBlocked() const {
  return rt_.service<Ads>().interstitialShowing() || (help_ && ImGui::GetIO().WantCaptureMouse);
}

void DesktopClient::pointerDown(int64_t id, Vec2 point) {
  Scene* scene = rt_.activeScene();
  if (!scene || inputBlocked()) return;
  // The driving controls are offered a press only when the interface did not take it.
  if (!pointer_.down(*scene, screen(), id, point)) driving_.down(id, point);
}

void DesktopClient::pointerMove(int64_t id, Vec2 point) {
  Scene* scene = rt_.activeScene();
  if (!scene) return;
  // Both are told of the move, because nothing here records which of them took the press.
  pointer_.move(*scene, screen(), id, point);
  driving_.move(id, point);
}

// Unlike a press, a release is not held back by inputBlocked: a pointer that went down before an
// ad or the help appeared must still be let go. The driving controls are released even with no
// scene.
void DesktopClient::pointerUp(int64_t id, Vec2 point) {
  Scene* scene = rt_.activeScene();
  if (scene) pointer_.up(*scene, screen(), id, point);
  driving_.up(id);
}

void DesktopClient::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopClient::keyDown(const SDL_KeyboardEvent& key) {
  // Without this, holding F1 or F11 would keep flipping its state.
  if (key.repeat) return;
  const SDL_Keycode k = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (k == SDLK_F1) {
    help_ = !help_;
    return;
  }
  if (k == SDLK_F11 || (alt && k == SDLK_RETURN)) {
    toggleFullscreen();
    // Returning here keeps Alt+Enter from also pressing a button through the Confirm branch below.
    return;
  }
  Scene* scene = rt_.activeScene();
  // An interstitial stops the keys below, while help and full screen, handled above, still work.
  if (!scene || rt_.service<Ads>().interstitialShowing()) return;
  if (k == SDLK_ESCAPE) {
    if (help_) {
      help_ = false;
    } else {
      focus_.key(*scene, screen(), InterfaceKey::Back);
    }
  } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
    focus_.key(*scene, screen(), InterfaceKey::Confirm);
  } else if (k == SDLK_TAB) {
    focus_.key(*scene, screen(), InterfaceKey::NextFocus);
  }
}

void DesktopClient::pollEvents() {
  SDL_Event e;
  const ScreenSize s = screen();
  while (SDL_PollEvent(&e)) {
    // ImGui sees each event before the game does, and its later wish to capture mouse or keyboard
    // rests on these.
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        // A release made while another window has the focus may never arrive here, so whatever is
        // held would stay held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          pointer_.releaseAll();
          driving_.releaseAll();
        }
        break;
      case SDL_KEYDOWN:
        keyDown(e.key);
        break;
      // Mouse events that SDL makes from touches are skipped: the finger events carry them.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          pointerDown(PointerInput::kMouse,
                      {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        // Only drags with the left button down are passed on; plain hovering is not.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
          pointerMove(PointerInput::kMouse,
                      {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          pointerUp(PointerInput::kMouse,
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_FINGERDOWN:
        // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide
        // becomes 640.
        pointerDown(static_cast<int64_t>(e.tfinger.fingerId),
                    {e.tfinger.x * s.width, e.tfinger.y * s.height});
        break;
      case SDL_FINGERMOTION:
        pointerMove(static_cast<int64_t>(e.tfinger.fingerId),
                    {e.tfinger.x * s.width, e.tfinger.y * s.height});
        break;
      case SDL_FINGERUP:
        pointerUp(static_cast<int64_t>(e.tfinger.fingerId),
                  {e.tfinger.x * s.width, e.tfinger.y * s.height});
        break;
      default:
        break;
    }
  }
}

// A scripted press, slider, scrollbar or stick must land where the widget is drawn: when the
// point at its centre reaches something else (a panel over it, say), the script stops there, as
// a person's click would have missed.
void DesktopClient::checkScriptStep() {
  if (!player_ || !steps_ || !player_->running()) return;
  Scene* scene = rt_.activeScene();
  if (!scene) return;
  const std::size_t at = player_->stepsDone();
  // Each position in the script is checked once, on first being reached, not on every frame the
  // player waits there.
  if (at == checkedStep_) return;
  checkedStep_ = at;
  // Passes over checks and prints to the first step that acts. Just that step is tested, since
  // each way out of the rest of the loop body returns.
  for (std::size_t i = at; i < steps_->steps.size(); ++i) {
    const script::Step& step = steps_->steps[i];
    const auto& a = step.action;
    if (std::holds_alternative<script::Expect>(a) ||
        std::holds_alternative<script::ExpectPref>(a) || std::holds_alternative<script::Print>(a)) {
      continue;  // checks and logs change nothing on screen
    }
    GameObject* target = nullptr;
    if (const auto* p = std::get_if<script::Press>(&a)) target = scene->find(p->path);
    if (const auto* v = std::get_if<script::SetValue>(&a)) target = scene->find(v->path);
    if (const auto* j = std::get_if<script::HoldJoystick>(&a)) {
      // A target that starts with a slash is a path in the scene; anything else is looked up
      // through Joystick::find.
      if (!j->target.empty() && j->target[0] == '/') {
        target = scene->find(j->target);
      } else if (Joystick* stick = Joystick::find(j->target)) {
        target = &stick->gameObject();
      }
    }
    auto* widget = target ? target->getComponent<Selectable>() : nullptr;
    // Missing, hidden or locked widgets are the script player's to report.
    if (!widget || !widget->reachable()) return;
    std::optional<ScreenRect> rect = screenRect(*target, screen());
    if (!rect) return;
    Selectable* hit = UiInput::hitTest(*scene, rect->center(), screen());
    // The hit must be this very widget; another one, or none, counts as a miss.
    if (hit != widget) {
      scriptError_ = step.pointer + " (" + step.describe + "): the point where " + target->path() +
                     " is drawn reaches " + whatIsHitInstead(*scene, rect->center(), screen());
      Log::error("script stopped at " + scriptError_);
      // Stopping here keeps the missed step from being played, because runFrame asks again whether
      // the player is running before it ticks. The text in scriptError_ later makes run return 1.
      player_->stop(rt_);
    }
    return;
  }
}

double DesktopClient::wallSeconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Runs one pass of the loop and returns whether another should follow. A pass may hold several
// game frames, or none when the pacer says none are due.
bool DesktopClient::step() {
  if (quit_ || rt_.quitRequested()) return false;
  const uint64_t frameStart = SDL_GetPerformanceCounter();
  pollEvents();
  if (quit_) return false;

  // Uncapped (tests, benchmarks, --fast), every pass runs its frames as fast as they run.
  const int frames = options_.frameCap ? pacer_.framesDue(wallSeconds()) : options_.framesPerStep;
  for (int i = 0; i < frames && !quit_ && !rt_.quitRequested(); ++i) {
    // Only the last frame of a pass draws: with three due, the first two just advance the game. A
    // due screenshot overrides this in draw.
    drawThisFrame_ = i == frames - 1;
    runFrame();
  }
  // Set back so that a frame run outside this loop draws.
  drawThisFrame_ = true;
  pace(frameStart);
  // Taken after pace, so the recorded time includes the sleep and not only the work.
  frameTimes_.push_back(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                        static_cast<double>(SDL_GetPerformanceFrequency()));
  // The limit counts the runtime's unscaled clock, which need not match the wall clock.
  if (options_.maxSeconds && rt_.clock().unscaledTime() - startUnscaled_ >= *options_.maxSeconds)
    return false;
  // A script that has ended closes the window only when no screenshots and no time limit were
  // asked for; otherwise those decide when the run ends.
  if (player_ && !player_->running() && options_.screenshots.empty() && !options_.maxSeconds)
    return false;
  return !quit_ && !rt_.quitRequested();
}

void DesktopClient::runFrame() {
  Scene* scene = rt_.activeScene();
  // The pointer alone is not enough: a new scene could sit at the old one's address, so the switch
  // count is compared too.
  if (scene != lastScene_ || rt_.scenes().switches() != lastSwitches_) {
    // What was held belonged to the old scene.
    pointer_.releaseAll();
    driving_.releaseAll();
    joystickKeys_.releaseAll();
    focus_.clear();
    lastScene_ = scene;
    lastSwitches_ = rt_.scenes().switches();
  }
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  const bool typing = ImGui::GetIO().WantCaptureKeyboard;
  // The layout is updated even while ImGui has the keyboard, so the controls fit the present
  // window size; only the input below is skipped.
  driving_.layout(rt_, screen());
  if (!typing) {
    driving_.setDeviceTilt(accelerometer_.tilt());
    driving_.apply(rt_, driveKeysOf(keys), static_cast<float>(rt_.clock().frameDt()));
    joystickKeys_.apply(keys);
  }
  if (player_ && player_->running()) {
    // The check comes before the tick so that a press that would miss is never played. It may stop
    // the player, hence the second test of running.
    checkScriptStep();
    if (player_->running()) player_->tick(rt_);
  }
  // Input and script go first so that this frame already sees them.
  rt_.frame();
}

// Sets vertical sync and then sleeps off what is left of the pass. An uncapped run gets no sync
// and no sleep.
void DesktopClient::pace(uint64_t frameStart) {
  Device& device = rt_.service<Device>();
  int interval = options_.frameCap && device.vSyncCount() > 0 ? 1 : 0;
  // The interval is sent to SDL only when it changes, not on every pass.
  if (interval != swapInterval_) {
    SDL_GL_SetSwapInterval(interval);  // refused under Xvfb; harmless
    swapInterval_ = interval;
  }
  if (!options_.frameCap) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Sleeps until the later of two times: when the pacer's next frame is due, and one target frame
  // after this pass began. At a target of 30, a pass begun at 10.000 s lasts until at least 10.033
  // s.
  double until = pacer_.nextDue();
  if (device.targetFrameRate() >= 1) {
    until =
        std::max(until, static_cast<double>(frameStart) / freq + 1.0 / device.targetFrameRate());
  }
  const double wait = until - wallSeconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void DesktopClient::drawHelp() {
  if (!help_) return;
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.9f);
  // As wide as its longest lines, but never wider than the window: in a narrow (portrait) window
  // the descriptions wrap instead of running off its edge. The width is measured rather than
  // auto-fitted, since wrapped text would let an auto-fitted window shrink onto it.
  const ImVec2 cellPadding(14, 2);
  float keysWidth = 0, whatWidth = 0;
  for (const HelpLine& line : kHelpLines) {
    keysWidth = std::max(keysWidth, ImGui::CalcTextSize(line.keys).x);
    whatWidth = std::max(whatWidth, ImGui::CalcTextSize(line.what).x);
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  // Two columns padded on both sides give four paddings, 4 * 14 = 56, to which come the window's
  // own padding and border and one font size of slack.
  const float natural = keysWidth + whatWidth + 4 * cellPadding.x + 2 * style.WindowPadding.x +
                        2 * style.WindowBorderSize + ImGui::GetFontSize();
  const float margin = 8;
  // In a window 360 wide the help is at most 360 - 2 * 8 = 344 wide. The height of 0 lets ImGui
  // fit it to the rows.
  ImGui::SetNextWindowSize(ImVec2(std::min(natural, io.DisplaySize.x - 2 * margin), 0),
                           ImGuiCond_Always);
  // Given help_, ImGui adds a close button that clears it, just as F1 and Esc do.
  ImGui::Begin("Keys (F1 or Esc closes)", &help_,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
  // A table, so the descriptions line up whatever the font's letter widths.
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, cellPadding);
  if (ImGui::BeginTable("keys", 2)) {
    ImGui::TableSetupColumn("keys", ImGuiTableColumnFlags_WidthFixed, keysWidth);
    ImGui::TableSetupColumn("what", ImGuiTableColumnFlags_WidthStretch);
    for (const HelpLine& line : kHelpLines) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(line.keys);
      ImGui::TableNextColumn();
      ImGui::TextWrapped("%s", line.what);
    }
    // EndTable belongs only to a table that did begin, whereas End below must follow Begin
    // whatever it returned.
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
  ImGui::End();
}

// A small line at the bottom that tells a desktop player where the keys are, kept off the
// controls and off the texts the scene shows.
void DesktopClient::drawHelpReminder(ImDrawList& dl, const std::vector<ScreenRect>& keepClear) {
  if (help_ || !options_.helpLine) return;
  const ScreenSize s = screen();
  const float size = UiPainter::kMinTextPixels;
  ImFont* font = view_.font();
  // The box is one text size wider than the words, which leaves half a size on each side once they
  // are centred.
  const float w = font->CalcTextSizeA(size, FLT_MAX, 0, kHelpReminder).x + size, h = size * 1.6f;
  // Copied into a reused member, so the caller's list stays as it was and the storage is kept
  // between frames.
  reminderClear_.assign(keepClear.begin(), keepClear.end());
  const std::vector<ScreenRect>& texts = view_.painter().textRects();
  reminderClear_.insert(reminderClear_.end(), texts.begin(), texts.end());
  // The wanted spot is centred, 4 above the bottom edge. When nothing along that edge is free, the
  // reminder is left out for this frame.
  auto spot = placeAd({(s.width - w) / 2, s.height - h - 4, w, h}, s, reminderClear_);
  if (!spot) return;
  dl.AddRectFilled(ImVec2(spot->x, spot->y), ImVec2(spot->right(), spot->bottom()),
                   IM_COL32(10, 12, 16, 190), h * 0.3f);
  drawTextIn(dl, font, size, *spot, IM_COL32(235, 235, 235, 235), kHelpReminder, 0.5f);
}

// Looks only at the shot at nextShot_, so pictures are taken in list order, and one failed write
// ends them all.
bool DesktopClient::screenshotDue() const {
  return nextShot_ < options_.screenshots.size() && !screenshotFailed_ &&
         isDue(options_.screenshots[nextShot_].at, rt_.clock().time());
}

void DesktopClient::takeScreenshot() {
  const std::filesystem::path& file = options_.screenshots[nextShot_].file;
  std::string error;
  if (writePng(file, picture_, &error)) {
    Log::info("screenshot written: " + file.string());
    // Moves on only after a successful write, so on failure nextShot_ still points at the shot
    // that was lost.
    ++nextShot_;
  } else {
    screenshotFailed_ = true;
    Log::error("cannot write the screenshot " + file.string() + ": " + error);
  }
  if (screenshotFailed_ || nextShot_ == options_.screenshots.size()) quit_ = true;
}

void DesktopClient::draw() {
  // A frame a screenshot is due at is drawn, so that its picture is the same at any pace.
  const bool shot = screenshotDue();
  if (!drawThisFrame_ && !shot) return;
  int fbw = 0, fbh = 0;
  SDL_GL_GetDrawableSize(window_, &fbw, &fbh);
  const ScreenSize s = screen();
  // Both backends must begin their frame before ImGui::NewFrame, which uses the sizes and input
  // they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  const CameraPose camera = view_.draw(
      rt_, s, fbw, fbh, pointer_, focus_.marked(), options_.storeProblem,
      [this](ImDrawList& dl, std::vector<ScreenRect>& keepClear) {
        // The driving controls are drawn before the reminder, which then treats the same list as
        // places to avoid.
        driving_.drawKeepingClear(dl, view_.font(), keepClear);
        drawHelpReminder(dl, keepClear);
      },
      emptyFramePass_);
  // Must come before ImGui::Render, which closes the frame to further windows.
  drawHelp();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // Frames that are not drawn return above, so the voices are matched once per drawn frame, with
  // the camera as the listener.
  if (audio_) audio_->update(rt_, camera.position);

  if (wantPicture_ || shot) {
    // Read before the swap, since the back buffer's contents are undefined after it.
    readBackBuffer(fbw, fbh, picture_);
    wantPicture_ = false;
  }
  if (shot) takeScreenshot();
  SDL_GL_SwapWindow(window_);
}

int DesktopClient::run() {
  // Scene errors logged before the loop starts are not held against this run.
  const std::size_t errorsBefore = Log::count(LogLevel::SceneError);
  while (step()) {
  }
  // An unfinished script counts as bad only when no time limit or screenshot could have ended the
  // run early; a failed or misplaced step counts regardless.
  bool scriptBad =
      player_ && (player_->failed() || !scriptError_.empty() ||
                  (!player_->finished() && !options_.maxSeconds && options_.screenshots.empty()));
  bool sceneErrors = Log::count(LogLevel::SceneError) > errorsBefore;
  // A picture asked for and not taken (the game quit, or the window closed, before its time).
  bool shotMissing = false;
  // After a failed write this is skipped, as that error is already logged. Of several missing
  // shots, only the first is named.
  if (!screenshotFailed_ && nextShot_ < options_.screenshots.size()) {
    shotMissing = true;
    char at[96];
    std::snprintf(at, sizeof at, " at %g s was not taken: the run ended at %.2f s of game time",
                  options_.screenshots[nextShot_].at, rt_.clock().time());
    Log::error("the screenshot " + options_.screenshots[nextShot_].file.string() + at);
  }
  // Any one of these troubles makes the exit status 1, even if the window closed normally.
  return screenshotFailed_ || shotMissing || scriptBad || sceneErrors ? 1 : 0;
}

}  // namespace gw::client
