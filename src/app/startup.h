// Starting the game from the command line, for the headless runner and the desktop client alike:
// where the assets are, the runtime options, the first scene (or level, through the start hooks)
// and the script that drives the run (--script, or the level's walkthrough with --autoplay).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/options.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace gw {

// The GROUNDWORKS_ASSETS environment variable; empty when unset or empty.
std::filesystem::path assetsDirFromEnvironment();
// The GROUNDWORKS_ASSETS environment variable when set, else the source tree's assets folder.
std::filesystem::path defaultAssetsDir();

// The runtime options for a run; the client sets realTime itself.
RuntimeOptions runtimeOptionsFor(const AppOptions& o);

// Checks, without writing, that progress can be saved in the run's data folder. When it cannot,
// logs a warning that says what is wrong and where progress would go, and returns the line to
// show the player; empty when all is well. The game runs either way, its progress kept for the
// session only.
std::string checkDataDir(const RuntimeOptions& ro);

// Where a start went wrong, and how the process should end.
struct StartError {
  std::string message;
  int exitStatus = 1;  // 2 for a start the command line asked for that cannot be made
};

// Reads the build list and loads the first scene: --scene (a build index or a name, exact or in
// any letter case), --mode/--legacy with --level through the start hooks, --legacy alone the
// legacy menu, else build index 0. Call before the first frame.
std::optional<StartError> startGame(Runtime& rt, const AppOptions& o);

// What a start means for a walkthrough header and for --autoplay.
struct StartPoint {
  std::string scene;  // a scene by name or index
  std::string mode;   // road, tunnel, snow, or "legacy"
  std::optional<int> level;
};
std::optional<StartError> startGame(Runtime& rt, const StartPoint& start);

// The level's walkthrough file: assetsDir/walkthroughs/<mode>-level-<N>.json ("legacy" as the
// mode for a legacy level).
std::filesystem::path walkthroughFileFor(const std::filesystem::path& assetsDir,
                                         const std::string& mode, int level);

struct StartScript {
  std::optional<script::Script> script;  // none: the run is not scripted
  std::optional<double> timeLimit;       // a walkthrough's time limit, for --autoplay
  std::vector<LoadError> errors;         // the script cannot be used
  // --autoplay: where the walkthrough begins (the menu, say), the preferences it declares, and
  // the name of the store of its own that it plays on.
  std::optional<StartPoint> start;
  Prefs::Map prefs;
  std::string storeName;
};
// The script of --script FILE (a script, or a walkthrough whose steps then play from the command
// line's start), or of the chosen level's walkthrough with --autoplay.
StartScript loadStartScript(const AppOptions& o, const std::filesystem::path& assetsDir);

// Writes a walkthrough's declared preferences into a store; returns why it could not.
std::optional<std::string> storeDeclaredPrefs(Prefs& store, const Prefs::Map& prefs);

// Readies the store of a run before its runtime exists. An autoplayed walkthrough plays on a
// store of its own, <data folder>/autoplay/<walkthrough>, emptied first and then holding only
// the preferences it declares, so the demo finds the progress it needs and leaves the player's
// untouched. Returns why that folder cannot be emptied.
std::optional<StartError> prepareStore(RuntimeOptions& ro, const StartScript& s);
// Loads the first scene of a run: where an autoplayed walkthrough begins, on the preferences it
// declares; otherwise the command line's start.
std::optional<StartError> startRun(Runtime& rt, const AppOptions& o, const StartScript& s);

}  // namespace gw
