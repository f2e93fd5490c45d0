/*
 * Applies the level unlocking rules to one stored integer per mode, with 0 standing for a mode
 * never played.
 */
#include "state/progress.h"

#include "platform/prefs.h"

namespace progress {

std::string key(Modes m) {
  return std::string(modeName(m)) + "PlayedLevels";
}

int32_t read(gw::Prefs& prefs, Modes m) {
  return prefs.getInt(key(m), 0);
}

bool isLevelOpen(gw::Prefs& prefs, Modes m, int32_t level) {
  return read(prefs, m) >= level;
}

bool recordCompletion(gw::Prefs& prefs, Modes m, int32_t level) {
  // With 3 stored, completing level 3 stores 4; replaying level 1 changes nothing and returns
  // false.
  if (read(prefs, m) != level) return false;
  return prefs.setInt(key(m), level + 1);
}

std::optional<int32_t> advanceControlCycle(gw::Prefs& prefs) {
  int32_t stored = prefs.getInt(kControlKey, 0);
  if (stored < 0 || stored > 2) return std::nullopt;
  // Stored 0, 1, 2 become 1, 2, 0, while the caller gets the value from before the step.
  prefs.setInt(kControlKey, (stored + 1) % 3);
  return stored;
}

}  // namespace progress
