// RoadPatch: a stretch that the road roller flattens. The finished patch (child 0) shows as the
// roller passes and the roller slows for a while; the last stretch (`end`) hides the guidance
// (child 2) and arms the next parking.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class RoadPatch : public MissionZone {
 public:
  gw::Ref<gw::GameObject> nextparking;
  bool end = false;

  static void describe(gw::ClassBuilder<RoadPatch>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
