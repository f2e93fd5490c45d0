// ParkTrigger: the final parking zone of a level. Outside road mode it completes the level at
// once; in road mode it shows the level's celebration and end camera first, and in road level 9
// it runs the ending cut-scene with this zone's own victory panel.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ParkTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> workers;
  gw::Ref<gw::GameObject> victoryPanel;

  static void describe(gw::ClassBuilder<ParkTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
