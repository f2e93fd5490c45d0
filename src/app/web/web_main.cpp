// groundworks on a browser page: once the persistent storage is mounted and read in (persist.js
// holds main back until then), the game starts on the splash, as on a phone, or in the level the
// page's address asks for (?mode=road&level=1, page_start.h), and runs at the page's animation
// frames.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/page_start.h"
#include "app/startup.h"
#include "app/web/web_client.h"
#include "platform/log.h"

namespace {

// The persistent storage's mount point, as persist.js makes it.
constexpr const char* kDataDir = "/persist/groundworks";

std::unique_ptr<gw::Runtime> gRuntime;
std::unique_ptr<gw::web::WebClient> gClient;

void frame(void*) {
  gClient->step();
}

// Says on the page why the game is not there.
EM_JS(void, showNotStarted, (const char* why), { Module["gwNotStarted"](UTF8ToString(why)); });

int notStarted(const std::string& why) {
  gw::Log::error(why);
  std::cout << "summary: not started, " << why << std::endl;
  showNotStarted(why.c_str());
  return 1;
}

int start(const std::vector<std::string>& pageArgs) {
  gw::ParsedArgs parsed = gw::parsePageStart(pageArgs);
  if (!parsed.ok()) return notStarted(parsed.error);
  gw::AppOptions options = parsed.options;
  options.dataDir = kDataDir;
  gw::RuntimeOptions ro = gw::runtimeOptionsFor(options);
  ro.realTime = true;
  const gw::StartScript none;
  if (auto err = gw::prepareStore(ro, none)) return notStarted(err->message);
  const std::string storeProblem = gw::checkDataDir(ro);
  gRuntime = std::make_unique<gw::Runtime>(ro);
  if (auto err = gw::startRun(*gRuntime, options, none)) return notStarted(err->message);
  std::string error;
  gClient = gw::web::WebClient::open(*gRuntime, storeProblem, error);
  if (!gClient) return notStarted("the page cannot show the game: " + error);
  emscripten_set_main_loop_arg(frame, nullptr, 0, false);
  return 0;
}

}  // namespace

// "x y width height" of on-screen driving control `control` (0 the accelerator pedal, then
// brake, left, right, handbrake, wheel) in CSS pixels; empty while it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gw_driving_rect(int control) {
  static std::string text;
  text.clear();
  if (!gClient || control < 0 || control >= gClient->driving().rectCount()) return text.c_str();
  const gw::ScreenRect r = gClient->driving().rect(control);
  if (r.width > 0) {
    text = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
  }
  return text.c_str();
}

// The page's sound (audio.js) pulls each block of `frames` mono samples at `rate` Hz here: the
// address of the block, 0 before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const float* gw_audio_mix(int frames, int rate) {
  return gClient ? gClient->audio().pull(frames, rate) : nullptr;
}

// The page's query, as index.html hands it over.
int main(int argc, char** argv) {
  gw::Log::setEcho(true);
  return start(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
