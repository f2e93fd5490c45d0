// WoodPickTrigger: loads wood onto the player's vehicle in a tunnel level. Behind a black-screen
// cut the vehicle is placed at the loading point with the load on it (child 3), and the level's
// second instruction is shown, silent; the engine stays off and the driving controls hidden
// until the instruction's OK button acts.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class WoodPickTrigger : public MissionZone {
 public:
  gw::Ref<gw::Transform> vehicalPosition;
  gw::Ref<gw::GameObject> pickWoods;
  gw::Ref<gw::GameObject> pickPoint;
  gw::Ref<gw::GameObject> dropPoint;

  static void describe(gw::ClassBuilder<WoodPickTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
