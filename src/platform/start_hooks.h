// Start hooks: how the executable starts straight in a level. Starting a level needs the game's
// state (the chosen mode and level, the legacy menu's statics), which the runtime and the app do
// not know; the game registers the behaviour here, from a static initialiser, and the runner calls
// it after the build list is loaded and before the first frame. Without a registered hook, a
// start that needs one is reported as not available.
#pragma once

#include <functional>
#include <string>

namespace gw {

class Runtime;

struct LevelStart {
  std::string mode;  // "road", "tunnel", "snow"; "legacy" for a legacy level
  int level = 0;
};

class StartHooks {
 public:
  // Sets up the game state and loads the level's scene (Runtime::scenes().loadNow); returns an
  // error text, empty on success.
  using Hook = std::function<std::string(Runtime&, const LevelStart&)>;

  static bool setModeLevel(Hook hook) { return set(modeLevel(), std::move(hook)); }
  static bool setLegacyLevel(Hook hook) { return set(legacyLevel(), std::move(hook)); }

  static Hook& modeLevel() {
    static Hook h;
    return h;
  }
  static Hook& legacyLevel() {
    static Hook h;
    return h;
  }

 private:
  static bool set(Hook& slot, Hook hook) {
    slot = std::move(hook);
    return true;
  }
};

}  // namespace gw
