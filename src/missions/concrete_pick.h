// ConcretePick: the excavator claw's pick and drop places. Two rounds of picking concrete from the
// heap and dropping it into the dumpster; after the second drop the player goes back to the truck
// (or, in a snow level, the level ends).
//
// Each place (`pickCube`, `dropCube`) has its marker as child 0 and its trigger cube as child 1
// (mesh renderer and box collider). The claw's entries reach the components of the cube it
// touches, so a level puts one ConcretePick on child 1 of `pickCube` (pick true) and one on
// child 1 of `dropCube` (pick false); each keeps its own `second`. A place is armed and disarmed
// through its cube, never by one-shot arming.
#pragma once

#include <string>

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ConcretePick : public MissionZone {
 public:
  gw::Ref<gw::GameObject> excevator;
  gw::Ref<gw::GameObject> concreteInClaw;
  gw::Ref<gw::GameObject> concreteInDumpster1;
  gw::Ref<gw::GameObject> concreteInDumpster2;
  gw::Ref<gw::GameObject> particals;
  gw::Ref<gw::GameObject> pickCube;
  gw::Ref<gw::GameObject> dropCube;
  gw::Ref<gw::GameObject> objectToActive;
  gw::Ref<gw::GameObject> cam;
  gw::Ref<gw::Transform> concretePosition;
  gw::Ref<gw::Transform> excevatorPosition;
  gw::Ref<gw::Transform> dumpsterPosition2;
  bool pick = false;
  // Pick place: a first pick has happened. Drop place: a first drop has happened.
  bool second = false;
  std::string text;

  static void describe(gw::ClassBuilder<ConcretePick>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
