// ConcreteFilling: the truck's two zones of a concrete run. The filling zone (concreteFill true)
// fills the truck at the plant during a timed show and arms the pouring zone; the pouring zone
// parks the truck and shows the dumpster slider, which takes over.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ConcreteFilling : public MissionZone {
 public:
  gw::Ref<gw::GameObject> fillingEffect;
  gw::Ref<gw::GameObject> pickPoint;
  gw::Ref<gw::GameObject> dropPoint;
  gw::Ref<gw::GameObject> slider;
  gw::Ref<gw::GameObject> endCam;
  gw::Ref<gw::GameObject> notification;
  gw::Ref<gw::GameObject> notification1;
  gw::Ref<gw::Transform> vehicalPosition;
  bool concreteFill = false;

  static void describe(gw::ClassBuilder<ConcreteFilling>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
