// ChangePosition: the two zones that bring the player to the excavator's digging place. The first
// zone (secondTrigger false) freezes the truck at its place and makes the excavator drivable; the
// second (secondTrigger true) parks the excavator, gives the arm controls and shows the pick and
// drop zones.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ChangePosition : public MissionZone {
 public:
  gw::Ref<gw::Transform> vehicalPosition;
  gw::Ref<gw::GameObject> excevator;
  gw::Ref<gw::GameObject> nextTrigger;
  gw::Ref<gw::GameObject> concreteTriggers;
  gw::Ref<gw::GameObject> cam;
  bool secondTrigger = false;

  static void describe(gw::ClassBuilder<ChangePosition>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
