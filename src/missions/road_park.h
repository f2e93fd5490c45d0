// RoadPark: parks the vehicle at a working place and shows an instruction. In road level 8 the
// parked vehicle's drag drops to 1 after 2 s.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class RoadPark : public MissionZone {
 public:
  gw::Ref<gw::GameObject> instruction;
  gw::Ref<gw::Transform> vehicalPosition;

  static void describe(gw::ClassBuilder<RoadPark>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
