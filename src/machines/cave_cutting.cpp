#include "machines/cave_cutting.h"

#include "level/level_shortcuts.h"
#include "zones/mission_zone.h"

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
  co_await gw::wait(kCutWait);

  piece->setActive(false);
  effect->setActive(false);
  setCuttingSound(false);
  co_await gw::wait(kCheckWait);

  if (!piece->compareTag("Complete")) co_return;
  setCuttingSound(false);
  level::killEngine(level::player());
  mission::completeLevel();
  level::rccCanvas().setActive(false);
}
