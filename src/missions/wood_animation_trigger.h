// WoodAnimationTrigger: the wood unloading ending. The vehicle parks and gives way to the
// unloading cut-scene under the zone's end camera; the level completes 10 s later, 14 s in the
// level with index 7. Only in levels 7 and 8 is the cut-scene's sound switched off at the end.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class WoodAnimationTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> woodAnimation;
  gw::Ref<gw::GameObject> endCamera;

  static void describe(gw::ClassBuilder<WoodAnimationTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
