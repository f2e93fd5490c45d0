// DriveTrigger: the tunnel-level zones where the on-foot character gets into the vehicle (drive
// true) and where the vehicle stops and the character gets out (drive false), with the second
// instruction shown once the character is out.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class DriveTrigger : public MissionZone {
 public:
  bool drive = false;
  gw::Ref<gw::GameObject> tps;
  gw::Ref<gw::GameObject> nextTrigger;

  static void describe(gw::ClassBuilder<DriveTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
