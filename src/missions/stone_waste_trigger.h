// StoneWasteTrigger: parks the player's vehicle at the dumping place behind a black-screen cut,
// shows the zone's end camera, and offers the dumpster's up control: the zone's own instruction
// object when `stoneWaste` is set, else the interface's up button, whose dumpster sequence
// completes the level.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class StoneWasteTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> endCamera;
  gw::Ref<gw::Transform> dumpster;
  gw::Ref<gw::GameObject> upInstruction;
  bool stoneWaste = false;

  static void describe(gw::ClassBuilder<StoneWasteTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
