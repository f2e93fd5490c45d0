// Starting straight in a legacy level from the command line (--legacy --level N), as the legacy
// menu would: the level goes into Mainmanu.levelno and the legacy level scene is loaded.
#include <string>

#include "legacy/gamemanager.h"
#include "legacy/legacy_keys.h"
#include "legacy/mainmanu.h"
#include "platform/runtime.h"
#include "platform/start_hooks.h"

namespace {

std::string startLegacyLevel(gw::Runtime& rt, const gw::LevelStart& start) {
  if (start.level < 0 || start.level >= legacy::kLevelCount) {
    return "the legacy campaign has levels 0 to " + std::to_string(legacy::kLevelCount - 1) +
           ", not " + std::to_string(start.level);
  }
  Mainmanu::levelno = start.level;
  auto scene = rt.scenes().indexOf("Gameplay");
  if (!scene) return "the build list has no legacy level scene \"Gameplay\"";
  if (!rt.scenes().loadNow(*scene)) return "the legacy level scene could not be loaded";
  Gamemanager* gm = Gamemanager::instance.tryGet();
  if (!gm || &gm->scene() != rt.activeScene()) return "the legacy level scene has no Gamemanager";
  return {};
}

[[maybe_unused]] const bool registered = gw::StartHooks::setLegacyLevel(&startLegacyLevel);

}  // namespace
