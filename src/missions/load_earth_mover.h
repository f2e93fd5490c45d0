// LoadEarthMover: the one-zone loading of the earth mover onto the truck: the display truck and
// the earth mover give way to the drivable truck behind a 3 s cut-scene, and the zone goes.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class LoadEarthMover : public MissionZone {
 public:
  gw::Ref<gw::GameObject> dummyTruck;
  gw::Ref<gw::GameObject> truck;
  gw::Ref<gw::GameObject> earthMover;
  gw::Ref<gw::GameObject> animCam;
  gw::Ref<gw::GameObject> trigger;

  static void describe(gw::ClassBuilder<LoadEarthMover>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
