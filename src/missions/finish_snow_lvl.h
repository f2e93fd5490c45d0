// FinishSnowLvl: ends a snow level when the bucket of the player's machine (a collider tagged
// "Bucket") reaches the finish: the bucket is raised under the snow record's end camera and
// celebration, the level completes 3 s later and the end camera goes 3 s after that. The vehicle
// body (tagged "Player") does nothing here. Its `Sound` sequence, which no game code starts, sounds
// the machine for 3 s when the scene starts it by name.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class FinishSnowLvl : public MissionZone {
 public:
  static void describe(gw::ClassBuilder<FinishSnowLvl>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;

 private:
  gw::Task Sound();
};
