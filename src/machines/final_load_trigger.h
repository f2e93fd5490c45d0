// FinalLoadTrigger: the zone over the dumper that ends the excavator's work. When the claw or the
// bucket of the excavator reaches it, the zone fires once and starts that excavator's final load,
// which lowers the heap, raises the load in the dumper and completes the level.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class FinalLoadTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> excevator;

  static void describe(gw::ClassBuilder<FinalLoadTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
