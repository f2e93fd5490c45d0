/*
 * Shows the finished surface as the roller enters a stretch and slows the machine for 2 s. After
 * that an ordinary stretch only eases the drag, while the last one also clears the guidance and
 * arms the next zone. The roller's collider starts the zone, but the drag is set on
 * level::player().
 */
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
  c.comparesTag("Roller");
  c.doc(
       "A stretch (tag Roller) that the road roller flattens: child 0 (the finished patch) "
       "shows; the last stretch (end) hides child 2 and arms the next parking.")
      .modes("road")
      .player(
          "drag 2 for 2 s, then 1; the last stretch: drag 0.5, and road level index 9 sets "
          "the \"close\" trigger of its child 0's Animator")
      .ends("the last stretch arms nextparking");
  c.field("nextparking", &RoadPatch::nextparking, gw::when("end is true"),
          "the zone armed after the last stretch");
  c.field("end", &RoadPatch::end, "true on the last stretch");
}
GW_REGISTER(RoadPatch)

gw::Task RoadPatch::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Roller")) co_return;
  // Copied before the wait, so a change to end during the 2 s cannot switch the branch of a
  // running sequence.
  const bool lastStretch = end;
  mission::disableOwnCollider(*this);
  gameObject().child(0).setActive(true);
  level::setDrag(level::player(), kRollingDrag);
  co_await gw::wait(2.0);

  // Drag goes from 2 to 1 on an ordinary stretch and from 2 to 0.5 on the last.
  if (!lastStretch) {
    level::setDrag(level::player(), kStretchDoneDrag);
    co_return;
  }
  level::setDrag(level::player(), kLastStretchDrag);
  gameObject().child(2).setActive(false);
  if (GameMaster::instance->selectedLevel == level::kRoadOpeningLevel) {
    level::player().child(0).require<gw::Animator>().setTrigger("close");
  }
  // nextparking is required only when end is true, so it is used only past the early return above.
  mission::armNextStep(*nextparking);
}
