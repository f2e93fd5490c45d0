// TrailerPark: the final parking zone of a snow level. It stops its own vehicle, shows the snow
// level's celebration and end camera and completes the level.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class TrailerPark : public MissionZone {
 public:
  gw::Ref<gw::GameObject> player;

  static void describe(gw::ClassBuilder<TrailerPark>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
