// TruckPark: parks the pipe truck under the tower crane. Behind the black screen the drivable
// truck gives way to the display truck, the crane camera comes up and the crane's sliders take
// over.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class TruckPark : public MissionZone {
 public:
  gw::Ref<gw::GameObject> truck;
  gw::Ref<gw::GameObject> dummyTruck;
  gw::Ref<gw::GameObject> slider;
  gw::Ref<gw::GameObject> endCam;

  static void describe(gw::ClassBuilder<TruckPark>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
