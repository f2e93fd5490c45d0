/*
 * Turns a mode name and a level index into a loaded level scene, or into an error text. The name
 * and the index's sign are checked before CommonInfo is written. The upper bound has to wait until
 * after the load, since the record lists sit on the scene's GameMaster.
 */
#include "frontend/start_level.h"

#include <optional>

#include "level/game_master.h"
#include "platform/runtime.h"
#include "state/common_info.h"

namespace {

std::optional<Modes> modeNamed(const std::string& name) {
  if (name == "road") return Modes::roadConstructionMode;
  if (name == "tunnel") return Modes::tunnelConstructionMode;
  if (name == "snow") return Modes::snowMode;
  return std::nullopt;
}

std::size_t recordCount(const GameMaster& gm, Modes m) {
  switch (m) {
    case Modes::tunnelConstructionMode:
      return gm.constructionModeLevelInfo.size();
    case Modes::roadConstructionMode:
      return gm.roadconstructionModeLevelInfo.size();
    case Modes::snowMode:
      return gm.snowModeLevelInfo.size();
  }
  return 0;
}

// Initialised for the side effect of registering the hook; the bool itself is not read.
[[maybe_unused]] const bool registered = gw::StartHooks::setModeLevel(&startModeLevel);

}  // namespace

std::string startModeLevel(gw::Runtime& rt, const gw::LevelStart& start) {
  std::optional<Modes> mode = modeNamed(start.mode);
  if (!mode) return "unknown mode \"" + start.mode + "\": expected road, tunnel or snow";
  if (start.level < 0)
    return "the level index must be 0 or more, not " + std::to_string(start.level);
  // The menu's mode set-up writes the mode, its level button the level.
  CommonInfo::currentMode = *mode;
  CommonInfo::currentLevel = start.level;
  // GameMaster::awake copies CommonInfo, so both values must be written before this load.
  if (!rt.scenes().loadNow(levelSceneOf(*mode))) return "the level scene could not be loaded";
  // The bootstrap registers on creation, so the loaded scene's GameMaster is the live instance.
  GameMaster* gm = GameMaster::instance.tryGet();
  // awake leaves an instance that is still alive in place, so one from another scene is told apart
  // here.
  if (!gm || &gm->scene() != rt.activeScene()) return "the level scene has no GameMaster";
  std::size_t count = recordCount(*gm, *mode);
  if (count == 0) return "the " + start.mode + " scene has no level records";
  // With 10 records, level 9 passes and 10 is refused; count is at least 1 here, so count - 1
  // cannot wrap.
  if (static_cast<std::size_t>(start.level) >= count) {
    return start.mode + " has no level " + std::to_string(start.level) + " (levels 0 to " +
           std::to_string(count - 1) + ")";
  }
  return {};
}
