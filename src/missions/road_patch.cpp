#include "missions/road_patch.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "platform/media/animator.h"

namespace {
constexpr float kRollingDrag = 2;
constexpr float kStretchDoneDrag = 1;
constexpr float kLastStretchDrag = 0.5f;
}  // namespace

void RoadPatch::describe(gw::ClassBuilder<RoadPatch>& c) {
  c.field("nextparking", &RoadPatch::nextparking);
  c.field("end", &RoadPatch::end);
}
GW_REGISTER(RoadPatch)

gw::Task RoadPatch::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Roller")) co_return;
  const bool lastStretch = end;
  mission::disableOwnCollider(*this);
  gameObject().child(0).setActive(true);
  level::setDrag(level::player(), kRollingDrag);
  co_await gw::wait(2.0);

  if (!lastStretch) {
    level::setDrag(level::player(), kStretchDoneDrag);
    co_return;
  }
  level::setDrag(level::player(), kLastStretchDrag);
  gameObject().child(2).setActive(false);
  if (GameMaster::instance->selectedLevel == level::kRoadOpeningLevel) {
    level::player().child(0).require<gw::Animator>().setTrigger("close");
  }
  mission::armNextStep(*nextparking);
}
