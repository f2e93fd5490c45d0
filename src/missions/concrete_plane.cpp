#include "missions/concrete_plane.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "platform/media/animator.h"

namespace {
constexpr float kLevellingDrag = 2.5f;
constexpr float kStretchDoneDrag = 1;
constexpr float kLastStretchDrag = 10;
}  // namespace

void ConcretePlane::describe(gw::ClassBuilder<ConcretePlane>& c) {
  c.field("upInstruction", &ConcretePlane::upInstruction);
  c.field("upInstructionLvl9", &ConcretePlane::upInstructionLvl9);
  c.field("endPark", &ConcretePlane::endPark);
  c.field("end", &ConcretePlane::end);
}
GW_REGISTER(ConcretePlane)

gw::Task ConcretePlane::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Bucket")) co_return;
  const bool lastStretch = end;
  // The marker stays until the last stretch is done.
  mission::disableOwnCollider(*this);
  gameObject().require<gw::Animator>().setEnabled(true);
  level::setDrag(level::player(), kLevellingDrag);
  co_await gw::wait(3.0);

  if (!lastStretch) {
    level::setDrag(level::player(), kStretchDoneDrag);
    co_return;
  }
  mission::hideMarker(*this);
  level::setDrag(level::player(), kLastStretchDrag);
  level::rccCanvas().setActive(false);
  if (GameMaster::instance->selectedLevel == level::kRoadOwnUpInstructionLevel) {
    upInstructionLvl9->setActive(true);
  } else {
    upInstruction->setActive(true);
  }
  mission::armNextStep(*endPark);
}
