/*
 * Runs one timed cut per contact step; cuts of the same contact overlap, each working through its
 * own waits.
 */
#include "machines/cave_cutting.h"

#include "level/level_shortcuts.h"
#include "zones/mission_zone.h"

void CaveCutting::describe(gw::ClassBuilder<CaveCutting>& c) {
  c.field("effect", &CaveCutting::effect, gw::kRequired);
  c.field("otherEffect", &CaveCutting::otherEffect, gw::kRequired);
}
GW_REGISTER(CaveCutting)

gw::Task CaveCutting::Cutting(gw::Ref<gw::GameObject> piece) {
  if (!isPiece(*piece)) co_return;
  effect->setActive(true);
  co_await gw::wait(kCutWait);

  piece->setActive(false);
  effect->setActive(false);
  setCuttingSound(false);
  co_await gw::wait(kCheckWait);

  // Slices without the tag end here; only the tagged one stops the engine, completes the level and
  // hides the driving canvas.
  if (!piece->compareTag("Complete")) co_return;
  setCuttingSound(false);
  level::killEngine(level::player());
  mission::completeLevel();
  level::rccCanvas().setActive(false);
}
