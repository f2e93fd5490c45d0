/*
 * Runs one cut as a timed sequence: effect on, slice and effect off at 1.5 s, completion check at
 * 2 s.
 */
#include "machines/cave_cutting.h"

#include "level/game_master.h"
#include "platform/vehicles/vehicle_controller.h"
#include "ui/ui_manager.h"

void CaveCutting::describe(gw::ClassBuilder<CaveCutting>& c) {
  c.field("effect", &CaveCutting::effect, gw::kRequired);
  c.field("otherEffect", &CaveCutting::otherEffect, gw::kRequired);
}
GW_REGISTER(CaveCutting)

gw::Task CaveCutting::Cutting(gw::Ref<gw::GameObject> piece) {
  // The base class starts a sequence for any touched object, so the name has to be checked here.
  if (!isPiece(*piece)) co_return;
  effect->setActive(true);
  co_await gw::wait(1.5);

  piece->setActive(false);
  effect->setActive(false);
  setCuttingSound(false);
  co_await gw::wait(0.5);

  if (!piece->compareTag("Complete")) co_return;
  setCuttingSound(false);
  GameMaster::instance->player->require<gw::VehicleController>().killEngine();
  UiManager::instance->LevelComplete();
  UiManager::instance->rccCanvas->setActive(false);
}
