/*
 * Plays a levelling animation when a bucket touches a stretch of concrete, and uses drag to hold
 * the machine back for 3 s meanwhile. An ordinary stretch then eases the drag, while the last one
 * raises it, hides the driving controls, shows a lift notice and arms the parking zone.
 */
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
  c.comparesTag("Bucket");
  c.doc(
       "A stretch (tag Bucket) that the machine's bucket levels; the zone's Animator plays the "
       "levelling. The last stretch (end) stops the machine and shows the lift instruction.")
      .modes("road")
      .player("drag 2.5 for 3 s, then 1; the last stretch: drag 10 and the driving controls hidden")
      .ends("the last stretch arms endPark");
  c.field("upInstruction", &ConcretePlane::upInstruction,
          gw::when("end is true and the level index is not 6"), "the lift-the-bucket notice");
  c.field("upInstructionLvl9", &ConcretePlane::upInstructionLvl9,
          gw::when("end is true and the level index is 6"), "that level's own lift notice");
  c.field("endPark", &ConcretePlane::endPark, gw::when("end is true"),
          "the parking zone armed after the last stretch");
  c.field("end", &ConcretePlane::end, "true on the last stretch");
}
GW_REGISTER(ConcretePlane)

gw::Task ConcretePlane::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Bucket")) co_return;
  // Read before the wait, so the branch taken afterwards depends on the value at entry.
  const bool lastStretch = end;
  // The marker stays until the last stretch is done.
  mission::disableOwnCollider(*this);
  gameObject().require<gw::Animator>().setEnabled(true);
  level::setDrag(level::player(), kLevellingDrag);
  co_await gw::wait(3.0);

  if (!lastStretch) {
    // The drag is eased to 1, not to the driving value, and stays there until other code sets it,
    // such as the next stretch raising it to 2.5.
    level::setDrag(level::player(), kStretchDoneDrag);
    co_return;
  }
  mission::hideMarker(*this);
  level::setDrag(level::player(), kLastStretchDrag);
  level::rccCanvas().setActive(false);
  // Only the notice for the selected level is dereferenced, so the other one may be left unset.
  if (GameMaster::instance->selectedLevel == level::kRoadOwnUpInstructionLevel) {
    upInstructionLvl9->setActive(true);
  } else {
    upInstruction->setActive(true);
  }
  mission::armNextStep(*endPark);
}
