/*
 * Plays the cutting of one stone piece as a timed sequence: effect on, wait, piece swapped for its
 * child 0, effect and sound off. A piece tagged Complete then also stops the machine, shows the
 * victory scene and ends the level after 5 s.
 */
#include "machines/stone_cutting.h"

#include "platform/media/animator.h"
#include "platform/media/renderer.h"
#include "platform/physics/collider.h"
#include "state/level_info.h"
#include "zones/mission_zone.h"

void StoneCutting::describe(gw::ClassBuilder<StoneCutting>& c) {
  c.field("effect", &StoneCutting::effect, gw::kRequired);
  c.field("otherEffect", &StoneCutting::otherEffect, gw::kRequired);
}
GW_REGISTER(StoneCutting)

gw::Task StoneCutting::Cutting(gw::Ref<gw::GameObject> piece) {
  if (!isPiece(*piece)) co_return;
  effect->setActive(true);
  co_await gw::wait(kCutWait);

  gw::GameObject& stone = *piece;
  // Only the piece's renderer and collider are disabled; the object stays active because its child
  // takes its place.
  stone.require<gw::MeshRenderer>().setEnabled(false);
  stone.require<gw::MeshCollider>().setEnabled(false);
  stone.child(0).setActive(true);
  effect->setActive(false);
  setCuttingSound(false);
  co_await gw::wait(kCheckWait);

  // Other pieces end here, after their cut is done.
  if (!piece->compareTag("Complete")) co_return;
  gw::GameObject& machine = level::player();
  machine.require<gw::Animator>().setTrigger("down");
  setCuttingSound(false);
  level::killEngine(machine);
  level::setDrag(machine, mission::kParkingDrag);
  const LevelInfos& record = level::snowRecord();
  record.endCamera->setActive(true);
  record.victoryEffect->setActive(true);
  level::rccCamera().setActive(false);
  level::rccCanvas().setActive(false);
  co_await gw::wait(5.0);

  mission::completeLevel();
}
