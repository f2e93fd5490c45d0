// ExcevatorTrigger: the zone where the player leaves the vehicle for an excavator that is
// brought in at its working place, with the excavator's controls and the zone's end camera.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ExcevatorTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> excevator;
  gw::Ref<gw::GameObject> endCamera;

  static void describe(gw::ClassBuilder<ExcevatorTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
