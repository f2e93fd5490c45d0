// The level exceptions: every behaviour that the game chooses by a level's index rather than by
// scene data, each named once here. Indices are 0-based, as selectedLevel holds them (the player
// sees them plus one). A level that needs something of its own gets a component, not a line here.
#pragma once

#include <cstdint>
#include <optional>

#include "level/chase_settings.h"
#include "state/modes.h"

namespace level {

// Road mode's last level ends in an opening ceremony: ParkTrigger plays the ending cut-scene with
// a panel of its own, and RoadPatch closes the roller's scraper on the last patch.
inline constexpr int32_t kRoadOpeningLevel = 9;
// The complete sequence skips the victory panel at this index in every mode, because of the road
// opening's own panel.
inline constexpr int32_t kLevelWithoutVictoryPanel = kRoadOpeningLevel;
// Road: the level whose bucket has an instruction panel of its own (ConcretePlane), and the one
// whose parked vehicle's drag eases 2 s after RoadPark stops it.
inline constexpr int32_t kRoadOwnUpInstructionLevel = 6;
inline constexpr int32_t kRoadParkedDragEasesLevel = 8;
// Road: the cut-scene shown before the first instruction, in seconds, for the levels that have one.
std::optional<double> roadIntroSeconds(int32_t level);

// Tunnel: the level played on foot first (OK hands over to the character, the chase camera is
// switched off), and the one whose second instruction's OK drives on.
inline constexpr int32_t kTunnelOnFootLevel = 0;
inline constexpr int32_t kTunnelDriveOnLevel = 7;
// Tunnel: the chase camera at level start; levels without a setting keep the scene's.
std::optional<ChaseSetting> tunnelStartChase(int32_t level);

// Snow: the storm level starts in the old look with snowfall and a turning sky; it and one other
// level show a cut-scene before the first instruction, in seconds.
inline constexpr int32_t kSnowStormLevel = 0;
std::optional<double> snowIntroSeconds(int32_t level);

// The machine panel's Down: drills in this level of any mode (and in every snow level), and
// sounds while lowering in two others.
inline constexpr int32_t kDrillLevel = 2;
bool lowersWithSound(int32_t level);

// The dumpster: the level whose load is concrete (a waste heap, later effects), and whether the
// vehicle plays its waste animation when the load is dumped.
inline constexpr int32_t kConcreteWasteLevel = 5;
bool playsWaste(Modes mode, int32_t level);

}  // namespace level
