/*
 * Turns the command line's options into a running game: the folders, the script that drives the
 * run, and the first scene or level. loadStartScript comes first, then prepareStore, which changes
 * the options the runtime must be built from, then startRun on that runtime. Both kinds of start
 * end in the startGame that takes a StartPoint. Failures come back as a StartError rather than an
 * exception, with status 2 for a request that cannot be met and 1 for other faults.
 */
#include "app/startup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "app/json_file.h"
#include "app/scratch_dir.h"
#include "app/walkthrough.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/start_hooks.h"

namespace gw {
namespace {

// The sizes are compared first because this form of std::equal reads b for as long as a lasts.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for a negative char, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Text that is a whole number is taken only as an index: with 10 scenes, "12" gives nothing, even
// if a scene has that name. "3rd" leaves characters unread and a number too big for an int sets
// ec, so both are looked up as names.
std::optional<int> sceneIndex(const SceneManager& scenes, const std::string& scene) {
  int index = -1;
  const char* end = scene.data() + scene.size();
  if (auto [p, ec] = std::from_chars(scene.data(), end, index); ec == std::errc() && p == end) {
    if (index >= 0 && index < static_cast<int>(scenes.buildList().size())) return index;
    return std::nullopt;
  }
  if (auto i = scenes.indexOf(scene)) return i;
  const auto& list = scenes.buildList();
  // Tried after the lookup by indexOf; among names that differ only in case, the first in the
  // build list wins.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (sameIgnoringCase(list[i].name, scene)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The index must lie inside the build list, since the error message reads the scene's name from
// it.
std::optional<StartError> loadFirst(Runtime& rt, int index) {
  if (rt.scenes().loadNow(index)) return std::nullopt;
  return StartError{
      "the start scene \"" + rt.scenes().buildList()[index].name + "\" could not be loaded", 1};
}

std::optional<StartError> viaHook(Runtime& rt, const StartHooks::Hook& hook, LevelStart level,
                                  const char* what) {
  if (!hook) {
    return StartError{
        std::string(what) + " is not available yet: the game registers no level start", 2};
  }
  // The hook returns only text, so a rise in the count of failed loads is what tells a broken
  // scene (status 1) from a refused level (status 2).
  const std::size_t failedBefore = rt.scenes().failedLoads();
  std::string error = hook(rt, level);
  // A level scene that does not load is a fault of the scene files, not of the command line.
  if (rt.scenes().failedLoads() != failedBefore) {
    return StartError{error.empty() ? "the level's scene could not be loaded" : error, 1};
  }
  if (!error.empty()) return StartError{error, 2};
  // Catches a hook that reports no error yet leaves no scene active.
  if (!rt.activeScene()) return StartError{"the level's scene could not be loaded", 1};
  return std::nullopt;
}

}  // namespace

std::filesystem::path assetsDirFromEnvironment() {
  const char* env = std::getenv("GROUNDWORKS_ASSETS");
  // getenv gives null for an unset variable, and a path must not be built from null.
  return env ? env : "";
}

std::filesystem::path defaultAssetsDir() {
  std::filesystem::path env = assetsDirFromEnvironment();
  return env.empty() ? std::filesystem::path(GW_SOURCE_DIR) / "assets" : env;
}

RuntimeOptions runtimeOptionsFor(const AppOptions& o) {
  RuntimeOptions r;
  r.frameDt = o.frameDt;
  r.assetsDir = defaultAssetsDir();
  r.dataDir = o.dataDir;
  r.deviceMemoryMb = o.deviceMemoryMb;
  r.adsAvailable = !o.noAds;
  return r;
}

// When the default folder cannot be worked out, the exception's text becomes the problem and dir
// stays empty, so the log line names no destination. The player's line leaves the path out in
// either case.
std::string checkDataDir(const RuntimeOptions& ro) {
  std::filesystem::path dir = ro.dataDir;
  std::string problem;
  if (dir.empty()) {
    try {
      dir = Prefs::defaultDir();
    } catch (const std::runtime_error& e) {
      problem = e.what();
    }
  }
  if (problem.empty()) problem = Prefs::checkDir(dir);
  if (problem.empty()) return {};
  std::string where = dir.empty() ? "" : " (it would go to " + (dir / "prefs.json").string() + ")";
  Log::warning("progress will not be saved: " + problem + where);
  return "Progress will not be saved: " + problem;
}

std::optional<StartError> startGame(Runtime& rt, const StartPoint& start) {
  // Scenes built in code (tests) come with their build list.
  if (rt.scenes().buildList().empty()) {
    const std::filesystem::path& dir = rt.options().assetsDir;
    std::filesystem::path list = dir / "scenes" / "build.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(list, ec)) {
      // The options hold only the path, so its origin is told by comparing it with the variable
      // again.
      const bool fromEnv = dir == assetsDirFromEnvironment();
      return StartError{"no game assets in " + dir.string() +
                            (fromEnv ? " (from GROUNDWORKS_ASSETS)" : "") +
                            ": the assets folder holds scenes/build.json",
                        1};
    }
    if (!rt.scenes().loadBuildList(list)) {
      return StartError{
          "the build list " + list.string() + " cannot be used (see the errors above)", 1};
    }
  }
  // Tested before the other modes, which would otherwise send "legacy" to the modeLevel hook. A
  // mode, legacy or not, takes precedence over start.scene.
  if (start.mode == "legacy") {
    if (start.level) {
      return viaHook(rt, StartHooks::legacyLevel(), {"legacy", *start.level}, "--legacy --level");
    }
    auto menu = rt.scenes().indexOf("Mainmanu");
    if (!menu) return StartError{"the build list has no legacy menu scene \"Mainmanu\"", 1};
    return loadFirst(rt, *menu);
  }
  if (!start.mode.empty()) {
    // A mode without a level starts level 0, whereas legacy without one opens its menu.
    return viaHook(rt, StartHooks::modeLevel(), {start.mode, start.level.value_or(0)}, "--mode");
  }
  if (start.scene.empty()) {
    if (rt.scenes().buildList().empty()) return StartError{"the build list is empty", 1};
    return loadFirst(rt, 0);
  }
  auto index = sceneIndex(rt.scenes(), start.scene);
  if (!index) {
    return StartError{"no scene \"" + start.scene + "\" in the build list (" +
                          std::to_string(rt.scenes().buildList().size()) + " scenes)",
                      2};
  }
  return loadFirst(rt, *index);
}

std::optional<StartError> startGame(Runtime& rt, const AppOptions& o) {
  // The legacy flag overrides any mode given beside it.
  return startGame(rt, StartPoint{o.scene, o.legacy ? "legacy" : o.mode, o.level});
}

std::filesystem::path walkthroughFileFor(const std::filesystem::path& assetsDir,
                                         const std::string& mode, int level) {
  return assetsDir / "walkthroughs" / (mode + "-level-" + std::to_string(level) + ".json");
}

// With neither autoplay nor a script file the result is empty and the run is unscripted. The start
// is set only for autoplay, and prepareStore and startRun take its presence as the sign of an
// autoplayed run.
StartScript loadStartScript(const AppOptions& o, const std::filesystem::path& assetsDir) {
  StartScript out;
  if (o.autoplay) {
    std::string mode = o.legacy ? "legacy" : o.mode;
    WalkthroughRead w =
        readWalkthroughFile(walkthroughFileFor(assetsDir, mode, o.level.value_or(0)));
    out.errors = std::move(w.errors);
    // Nothing is taken from a walkthrough with errors, so a caller never gets half of one.
    if (out.errors.empty()) {
      out.script = std::move(w.walkthrough.script);
      out.timeLimit = w.walkthrough.timeLimit;
      out.start = std::move(w.walkthrough.start);
      out.prefs = std::move(w.walkthrough.prefs);
      // Names the store folder after the level: mode "road" with no level gives "road-level-0".
      out.storeName = mode + "-level-" + std::to_string(o.level.value_or(0));
    }
  } else if (!o.script.empty()) {
    auto doc = readJsonFile(o.script, out.errors);
    if (!doc) return out;
    // A walkthrough is a script with a header: its steps play from the command line's start.
    if (doc->is_object() && doc->contains("start")) {
      WalkthroughRead w = parseWalkthrough(*doc, o.script.string());
      out.errors = std::move(w.errors);
      // Only the steps are kept; the walkthrough's start, preferences and time limit are dropped.
      if (out.errors.empty()) out.script = std::move(w.walkthrough.script);
    } else {
      script::ReadResult r = script::parseScript(*doc, o.script.string());
      out.errors = std::move(r.errors);
      if (out.errors.empty()) out.script = std::move(r.script);
    }
  }
  return out;
}

std::optional<std::string> storeDeclaredPrefs(Prefs& store, const Prefs::Map& prefs) {
  if (!store.setValues(prefs))
    return "cannot store the declared preferences: " + store.writeError();
  return std::nullopt;
}

std::optional<StartError> prepareStore(RuntimeOptions& ro, const StartScript& s) {
  if (!s.start) return std::nullopt;
  // dataFolder() is read before dataDir is replaced, so the new path lies under the run's own
  // folder; a second call on the same options would start from the replaced one.
  ro.dataDir = ro.dataFolder() / "autoplay" / s.storeName;
  ro.scratchStore = true;
  if (auto error = prepareScratchDir(ro.dataDir))
    return StartError{"the demo's data folder cannot be used: " + *error};
  return std::nullopt;
}

std::optional<StartError> startRun(Runtime& rt, const AppOptions& o, const StartScript& s) {
  if (!s.start) return startGame(rt, o);
  // Stored before the start, so the first scene already finds the declared preferences. A failure
  // here ends with the default status 1.
  if (auto error = storeDeclaredPrefs(rt.prefs(), s.prefs)) return StartError{*error};
  return startGame(rt, *s.start);
}

}  // namespace gw
