// TruckDriveFirstLvl: the zone that hands the driving over to the earth mover behind a 9 s
// cut-scene. The earth mover's controller is enabled last, so the driving controls and the chase
// camera follow it.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class TruckDriveFirstLvl : public MissionZone {
 public:
  gw::Ref<gw::GameObject> objectToShow;
  gw::Ref<gw::GameObject> objectToHide;
  gw::Ref<gw::GameObject> earthMover;
  gw::Ref<gw::GameObject> animCam;

  static void describe(gw::ClassBuilder<TruckDriveFirstLvl>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
