// LoadVehicals: the two zones of a loading step. The first (first true) takes the driller onto
// the display truck and makes the earth mover drivable; the second takes the earth mover on and
// swaps the display truck for the drivable truck behind a cut-scene.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class LoadVehicals : public MissionZone {
 public:
  gw::Ref<gw::GameObject> dummyTruck;
  gw::Ref<gw::GameObject> truck;
  gw::Ref<gw::GameObject> driller;
  gw::Ref<gw::GameObject> earthMover;
  gw::Ref<gw::GameObject> firstTrigger;
  gw::Ref<gw::GameObject> secondTrigger;
  gw::Ref<gw::GameObject> animCam;
  bool first = false;
  bool firstMode = false;

  static void describe(gw::ClassBuilder<LoadVehicals>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
