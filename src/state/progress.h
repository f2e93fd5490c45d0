// Progress: one stored integer per mode, the index of the highest level of that mode the player
// may start (the number of its levels completed in order). The rules that read and write it live
// here, once; "control" holds the vehicle input mode cycle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/modes.h"

namespace gw {
class Prefs;
}

namespace progress {

inline constexpr const char* kControlKey = "control";

// The mode's name followed by "PlayedLevels".
std::string key(Modes m);
int32_t read(gw::Prefs& prefs, Modes m);
// Open when the progress value is at least the level index.
bool isLevelOpen(gw::Prefs& prefs, Modes m, int32_t level);
// Stores level + 1 only when the progress value equals level: never a skip, never a step back.
// True when something was stored and reached the disk.
bool recordCompletion(gw::Prefs& prefs, Modes m, int32_t level);

// The vehicle input mode cycle of the control button: touch buttons (0), steering wheel (1),
// gyro (2). Returns the mode the stored value names and advances the stored value; nothing (and
// nothing stored) for any other stored value.
std::optional<int32_t> advanceControlCycle(gw::Prefs& prefs);

}  // namespace progress
