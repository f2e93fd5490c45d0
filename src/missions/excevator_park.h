// ExcevatorPark: the zone where the player leaves the excavator. The excavator is parked at its
// place and the player's own vehicle takes over again.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ExcevatorPark : public MissionZone {
 public:
  gw::Ref<gw::Transform> vehicalPosition;
  gw::Ref<gw::GameObject> excevator;
  gw::Ref<gw::GameObject> objectToShow;
  gw::Ref<gw::GameObject> objectToHide;

  static void describe(gw::ClassBuilder<ExcevatorPark>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
