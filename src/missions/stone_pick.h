// StonePick: the excavator's pick-and-drop loop. The claw picks stones in the pick zone (`pick`
// true) and drops them into the dumpster in the drop zone (`pick` false); each pick shows the
// drop zone and hides the pick zone, each drop the reverse. GameMaster's `count` remembers the
// first load, shared by both zones: the second drop ends the excavator work and the level.
//
// The component sits on its zone object (`pickCube` or `dropCube`): the zone shows itself with
// its mesh renderer and child 0 is its marker. The zones stay armed: every entry of the claw
// starts a new sequence.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class StonePick : public MissionZone {
 public:
  gw::Ref<gw::GameObject> excevator;
  gw::Ref<gw::GameObject> stones;
  gw::Ref<gw::GameObject> stonesInDumpster;
  gw::Ref<gw::GameObject> stonesInDumpster1;
  gw::Ref<gw::GameObject> particals;
  gw::Ref<gw::GameObject> pickCube;
  gw::Ref<gw::GameObject> dropCube;
  bool pick = false;

 private:
  // Snow levels: the drop zone has had its first load, so the second also shows
  // stonesInDumpster1.
  bool dropSecond = false;

 public:
  static void describe(gw::ClassBuilder<StonePick>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
