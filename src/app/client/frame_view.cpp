/*
 * Composes a frame from GL drawing and ImGui draw lists. The interface is recorded first, because
 * the painter's result decides whether the scene needs rendering at all; its list sits in ImGui's
 * background layer, while ads and the store notice go to the foreground. Rectangles to keep clear
 * flow from the painter through the host's overlay to the ads. init and startInterface both have
 * to run before draw, which uses the loaded GL functions and font_.
 */
#include "app/client/frame_view.h"

#include <filesystem>

#include "app/client/ad_placeholders.h"
#include "app/client/camera_source.h"
#include "app/client/store_notice.h"
#include "platform/log.h"
#include "platform/media/model.h"
#include "platform/media/render_settings.h"
#include "platform/services/ads.h"

namespace gw::client {
namespace {

constexpr float kFontPixels = 40;
// The browser build packs the first of these at the same path.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

}  // namespace

// The GL pointers are loaded first because the version log and the renderer call through them; the
// first failing step ends the setup.
bool FrameView::init(void* (*glLookup)(const char* name), gl::Dialect dialect, std::string& error) {
  if (!gl::load(glLookup, dialect, error)) return false;
  Log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
  if (!renderer_.init(error)) return false;
  painter_.init();
  keepClear_.reserve(64);
  return true;
}

void FrameView::release() {
  renderer_.release();
}

ImGuiContext* FrameView::startInterface() {
  IMGUI_CHECKVERSION();
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  font_ = nullptr;
  for (const char* f : kFontFiles) {
    // The existence test comes first because ImGui can assert on a font file it cannot open.
    if (std::filesystem::exists(f)) {
      font_ = io.Fonts->AddFontFromFileTTF(f, kFontPixels);
      if (font_) break;
    }
  }
  if (!font_) font_ = io.Fonts->AddFontDefault();
  // Brings either font to 18 pixels: the 40 pixel one gets a scale of 18 / 40 = 0.45. The inner
  // test avoids dividing by zero.
  io.FontGlobalScale = 18 / (font_->FontSize > 0 ? font_->FontSize : 18);
  ImGui::StyleColorsDark();
  return context;
}

CameraPose FrameView::draw(Runtime& rt, ScreenSize s, int fbw, int fbh, const PointerInput& pointer,
                           const GameObject* marked, const std::string& storeProblem,
                           const Overlay& overlay,
                           const std::function<void(int, int)>& emptyFrame) {
  Scene* scene = rt.activeScene();
  CameraPose camera;
  if (scene) {
    RenderSettings& rs = rt.service<RenderSettings>();
    GatherOptions go;
    go.time = rt.clock().time();
    go.shadowBlobs = rs.qualityLevel() >= 2;
    // Looked up once and kept, so later frames reuse the library of the first runtime's assets
    // folder.
    if (!models_) models_ = &ModelLibrary::ofAssets(rt.options().assetsDir);
    go.models = models_;
    camera = currentCamera(*scene);
    // A framebuffer of zero height would divide by zero, so the aspect falls back to 1.
    const float aspect = fbh > 0 ? static_cast<float>(fbw) / static_cast<float>(fbh) : 1;
    const View view(viewProjection(camera, aspect), camera.position, camera.fieldOfView, fbh);
    // Points at a local, so go must not outlive this block.
    go.view = &view;
    gatherScene(*scene, go, drawList_);
    SkyLook sky;
    if (Material* m = rs.skybox()) {
      sky.zenith = m->color();
      sky.rotationDegrees = m->getFloat("_Rotation");
    }
    sky.clouds = rs.qualityLevel() >= 1;
    LightLook light{rs.ambientColor(), rs.fog()};
    Ads& ads = rt.service<Ads>();
    // Neither the painter nor the host's overlay runs on this path.
    if (interstitialCovers(ads)) {
      // Its backdrop hides the scene and the interface under it.
      renderer_.clear(Color{0, 0, 0, 1}, fbw, fbh);
    } else {
      ImDrawList& dl = *ImGui::GetBackgroundDrawList();
      // Has to come before cover() and reachableRects() are read, since both describe what the
      // painter last drew.
      if (!renderer_.skips(kPartInterface)) painter_.draw(*scene, s, dl, font_, pointer, marked);
      // A panel over the whole window hides the scene: its colour is all there is to see of it.
      if (const std::optional<Color>& cover = painter_.cover()) {
        renderer_.clear(*cover, fbw, fbh);
      } else {
        renderer_.draw(drawList_, camera, sky, light, fbw, fbh);
      }
      // Refilled before the overlay runs, so the host's rectangles are added to this frame's and
      // drawAds sees both.
      keepClear_.assign(painter_.reachableRects().begin(), painter_.reachableRects().end());
      if (overlay) overlay(dl, keepClear_);
    }
    drawAds(ads, s, keepClear_, *ImGui::GetForegroundDrawList(), font_);
  } else {
    renderer_.clear(Color{0.05f, 0.05f, 0.07f, 1}, fbw, fbh);
    if (emptyFrame) emptyFrame(fbw, fbh);
  }
  // Stands outside the scene test, so a notice also shows without a scene; recorded after the ads,
  // it lies over them.
  if (std::string notice = storeNotice(storeProblem, rt.prefs()); !notice.empty())
    drawStoreNotice(notice, s, *ImGui::GetForegroundDrawList(), font_);
  return camera;
}

}  // namespace gw::client
