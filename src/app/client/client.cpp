#include "app/client/client.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/client/desktop_client.h"
#include "app/headless_runner.h"
#include "app/script_player.h"
#include "app/startup.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/start_hooks.h"

namespace gw {
namespace {

int runHeadlessInstead(const AppOptions& options, const std::string& why) {
  std::cout << "groundworks: " << why << "; running the game headless instead" << std::endl;
  AppOptions o = options;
  o.headless = true;
  const bool startChosen = !o.scene.empty() || !o.mode.empty() || o.legacy || !o.script.empty();
  if (!startChosen && StartHooks::modeLevel()) {
    o.mode = "road";
    o.level = 0;
    o.autoplay = std::filesystem::exists(walkthroughFileFor(defaultAssetsDir(), "road", 0));
  }
  return runHeadless(o);
}

// Whether SDL can reach a display at all; asked before any runtime exists, so the headless
// fallback can make its own.
std::optional<std::string> displayProblem() {
  if (!client::displayNamed()) return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("no display (") + SDL_GetError() + ")";
  SDL_Quit();
  return std::nullopt;
}

}  // namespace

int runDesktopClient(const AppOptions& options) {
  if (auto problem = displayProblem()) return runHeadlessInstead(options, *problem);

  RuntimeOptions ro = runtimeOptionsFor(options);
  ro.realTime = true;
  StartScript startScript = loadStartScript(options, ro.assetsDir);
  if (!startScript.errors.empty()) {
    for (const LoadError& e : startScript.errors)
      Log::error(e.toString());
    std::cout << "summary: not started, the script has errors" << std::endl;
    return 1;
  }
  Runtime rt(ro);
  client::ClientOptions co;
  co.width = options.windowWidth;
  co.height = options.windowHeight;
  co.fullscreen = options.fullscreen;
  co.screenshot = options.screenshot;
  co.screenshotAt = options.screenshotAt.value_or(0);
  co.maxSeconds = options.maxSeconds;
  if (!co.maxSeconds && startScript.timeLimit) co.maxSeconds = startScript.timeLimit;
  std::string error;
  auto window = client::DesktopClient::open(rt, co, error);
  if (!window) {
    Log::error("the window could not open: " + error);
    return 1;
  }
  if (auto err = startGame(rt, options)) {
    Log::error(err->message);
    std::cout << "summary: not started, " << err->message << std::endl;
    return err->exitStatus;
  }
  std::optional<script::Script> steps = startScript.script;
  std::optional<ScriptPlayer> player;
  if (startScript.script) {
    player.emplace(std::move(*startScript.script));
    window->setScript(&*player, &*steps);
  }
  int status = window->run();
  if (player) {
    player->stop(rt);
    std::cout << "script " << (player->finished() ? "passed" : "did not pass") << " ("
              << player->stepsDone() << " of " << player->stepCount() << " steps)" << std::endl;
  }
  return status;
}

}  // namespace gw
