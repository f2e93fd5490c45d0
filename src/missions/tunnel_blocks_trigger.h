// TunnelBlocksTrigger: the tunnel-blocks ending. The player drives on through the zone for 23 s
// (the engine keeps running, children 5 and 6 of the vehicle swapped), then a black-screen cut
// takes the vehicle away, the ending cut-scene plays and the congratulation panel shows for 4 s;
// the level completes 36 s after entry.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class TunnelBlocksTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> endAnimation;
  gw::Ref<gw::GameObject> CongratsPanel;

  static void describe(gw::ClassBuilder<TunnelBlocksTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
