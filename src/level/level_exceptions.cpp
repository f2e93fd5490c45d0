/*
 * Answers per-level questions from fixed tables; an empty optional means that the level has no
 * cut-scene or no camera setting of its own.
 */
#include "level/level_exceptions.h"

namespace level {

namespace {
constexpr int32_t kSnowLevelWithoutWaste = 7;
}  // namespace

std::optional<double> roadIntroSeconds(int32_t level) {
  switch (level) {
    case 0:
      return 29.0;
    case 2:
      return 18.0;
    case 4:
      return 27.0;
    default:
      return std::nullopt;
  }
}

// Level 3 gets kLongMachineChase and level 4 kHighChase; level 1 and levels from 10 up get
// nothing, so start leaves the camera as it is.
std::optional<ChaseSetting> tunnelStartChase(int32_t level) {
  if (level == kTunnelOnFootLevel) return kPickupChase;
  if (level == 2 || level == 3) return kLongMachineChase;
  if (level >= 4 && level <= 9) return kHighChase;
  return std::nullopt;
}

std::optional<double> snowIntroSeconds(int32_t level) {
  switch (level) {
    case kSnowStormLevel:
      return 48.7;
    case 4:
      return 22.0;
    default:
      return std::nullopt;
  }
}

bool lowersWithSound(int32_t level) {
  return level == 3 || level == 6;
}

// Level 3 plays it in road and snow mode but not in tunnel mode.
bool playsWaste(Modes mode, int32_t level) {
  switch (mode) {
    case Modes::roadConstructionMode:
      return level == 3 || level == kConcreteWasteLevel;
    case Modes::snowMode:
      return level != kSnowLevelWithoutWaste;
    case Modes::tunnelConstructionMode:
      return level == kConcreteWasteLevel;
  }
  return false;
}

}  // namespace level
