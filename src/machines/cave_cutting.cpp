#include "machines/cave_cutting.h"

#include "level/game_master.h"
#include "platform/vehicles/vehicle_controller.h"
#include "ui/ui_manager.h"

void CaveCutting::describe(gw::ClassBuilder<CaveCutting>& c) {
  c.comparesTag("Complete");
  c.doc(
       "The rock cutter's head in a tunnel: every physics step of contact with an object named "
       "\"Line\" starts a cut that hides it after 1.5 s; the piece tagged \"Complete\" ends the "
       "level.")
      .modes("tunnel")
      .player(
          "its AudioSource is the cutting sound (so the cutter must be player); engine killed "
          "when the Complete piece is cut")
      .ends("LevelComplete 2 s after the Complete piece's contact, driving controls hidden");
  c.inherit<CuttingHead>();
}
GW_REGISTER(CaveCutting)

gw::Task CaveCutting::Cutting(gw::Ref<gw::GameObject> piece) {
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
