#include "app/client/client.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/client/desktop_client.h"
#include "app/headless_runner.h"
#include "app/input_recorder.h"
#include "app/output_file.h"
#include "app/script_player.h"
#include "app/startup.h"
#include "app/state_digest.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/start_hooks.h"

namespace gw {
namespace {

// --fast draws one frame in this many (and each frame a screenshot needs).
constexpr int kFastFramesPerStep = 10;

constexpr const char* kHowToGetAWindow =
    "To play in a window, start it where there is a display (a desktop), or see the demo on a "
    "virtual one:\n"
    "  xvfb-run ./run play --mode road --level 0 --autoplay --fast --screenshot shot.png --at "
    "15,45\n"
    "  (then look at shot-15s.png and shot-45s.png)";

int runHeadlessInstead(const AppOptions& options, const std::string& why) {
  std::cout << "groundworks: " << why << "; running the game headless instead" << std::endl;
  AppOptions o = options;
  o.headless = true;
  // Without a window there is no player to record and no picture to take: say so, and do not
  // end as if it had worked.
  if (!o.record.empty() || !o.screenshot.empty()) {
    if (!o.record.empty()) {
      std::cout << "groundworks: nothing is recorded to " << o.record.string()
                << ": recording needs a window" << std::endl;
    }
    if (!o.screenshot.empty()) {
      std::cout << "groundworks: no screenshot is taken: pictures need a window" << std::endl;
    }
    o.record.clear();
    o.screenshot.clear();
    o.screenshotTimes.clear();
    const int status = runHeadless(o);
    return status == 0 ? 1 : status;
  }
  const bool startChosen = !o.scene.empty() || !o.mode.empty() || o.legacy || !o.script.empty();
  if (startChosen || !StartHooks::modeLevel()) return runHeadless(o);

  // Nothing chosen: show a newcomer what the game does, and say so.
  const std::filesystem::path walkthrough = walkthroughFileFor(defaultAssetsDir(), "road", 0);
  o.mode = "road";
  o.level = 0;
  std::error_code ec;
  o.autoplay = std::filesystem::exists(walkthrough, ec);
  if (o.autoplay) {
    std::cout << "This is a headless demo of road construction level 1 (--level 0): the computer "
                 "plays it by its walkthrough ("
              << walkthrough.filename().string()
              << "), with no window. The lines below say what happens." << std::endl;
  } else {
    std::cout << "This is a headless run of road construction level 1 (--level 0) with no one "
                 "playing it: no walkthrough was found."
              << std::endl;
  }
  const int status = runHeadless(o);
  if (!o.autoplay) {
    std::cout << "Run over." << std::endl;
  } else if (status == 0) {
    std::cout << "Demo over: the walkthrough won the level (see the summary)." << std::endl;
  } else {
    std::cout << "Demo over: the walkthrough did not get through the level (see the error above)."
              << std::endl;
  }
  std::cout << kHowToGetAWindow << std::endl;
  return status;
}

// Whether SDL can reach a display at all; asked before any runtime exists, so the headless
// fallback can make its own.
std::optional<std::string> displayProblem() {
  if (!client::displayNamed()) return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("no display (") + SDL_GetError() + ")";
  // Undoes the trial start, so the real one in DesktopClient begins with SDL not running.
  SDL_Quit();
  return std::nullopt;
}

}  // namespace

int runDesktopClient(const AppOptions& options) {
  if (auto problem = displayProblem()) return runHeadlessInstead(options, *problem);

  RuntimeOptions ro = runtimeOptionsFor(options);
  // --fast keeps a virtual real time, as a headless run does, so that nothing waits for the wall.
  ro.realTime = !options.fast;
  StartScript startScript = loadStartScript(options, ro.assetsDir);
  if (!startScript.errors.empty()) {
    for (const LoadError& e : startScript.errors)
      Log::error(e.toString());
    std::cout << "summary: not started, the script has errors" << std::endl;
    return 1;
  }
  auto notStarted = [](const StartError& err) {
    Log::error(err.message);
    std::cout << "summary: not started, " << err.message << std::endl;
    return err.exitStatus;
  };
  // Where the session's files go is checked before it is played, not found out after.
  const std::vector<client::Screenshot> shots =
      client::screenshotsAt(options.screenshot, options.screenshotTimes);
  for (const client::Screenshot& shot : shots) {
    if (auto problem = checkOutputFile(shot.file, "the screenshot")) return notStarted({*problem});
  }
  if (!options.record.empty()) {
    if (auto problem = checkOutputFile(options.record, "the recording"))
      return notStarted({*problem});
  }
  if (auto err = prepareStore(ro, startScript)) return notStarted(*err);
  Runtime rt(ro);
  client::ClientOptions co;
  co.width = options.windowWidth;
  co.height = options.windowHeight;
  co.fullscreen = options.fullscreen;
  co.screenshots = shots;
  co.frameCap = !options.fast;
  co.framesPerStep = options.fast ? kFastFramesPerStep : 1;
  co.helpLine = options.helpLine;
  co.maxSeconds = options.maxSeconds;
  co.storeProblem = checkDataDir(ro);
  if (!co.maxSeconds && startScript.timeLimit) co.maxSeconds = startScript.timeLimit;
  // A start that cannot be made (a level the mode does not have, say) is refused before any
  // window opens.
  if (auto err = startRun(rt, options, startScript)) return notStarted(*err);
  std::string error;
  auto window = client::DesktopClient::open(rt, co, error);
  if (!window) {
    Log::error("the window could not open: " + error);
    return 1;
  }
  std::optional<script::Script> steps = startScript.script;
  std::optional<ScriptPlayer> player;
  if (startScript.script) {
    player.emplace(std::move(*startScript.script));
    window->setScript(&*player, &*steps);
  }
  std::optional<InputRecorder> recorder;
  if (!options.record.empty()) recorder.emplace(rt);
  int status = window->run();
  if (recorder) {
    std::string why;
    if (recorder->write(options.record, why)) {
      std::cout << "recorded to " << options.record.string()
                << "\ndigest: " << digestText(stateDigest(rt)) << std::endl;
    } else {
      Log::error("the recording was lost: " + why);
      status = 1;
    }
  }
  if (player) {
    player->stop(rt);
    std::cout << "script " << (player->finished() ? "passed" : "did not pass") << " ("
              << player->stepsDone() << " of " << player->stepCount() << " steps)" << std::endl;
  }
  return status;
}

}  // namespace gw
