// ThrowTrigger: the blast. One script in two roles, chosen by its flags. On the throw zone
// (`throwTrigger`) the on-foot character throws the bomb onto the rocks, the fuse panel and the
// danger zone (`deathTrigger`) show, and 7.5 s later the rocks are blown away. On the danger zone
// (`rangeTrigger`) every entry of the character starts a 6.6 s wait; a character still inside
// when it runs out dies and the level fails, one that has left gets the level completed.
//
// Besides its entries the danger zone hears the character leave, and checks on every physics step
// whether the character is out and the wait is over.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ThrowTrigger : public MissionZone {
 public:
  gw::Ref<gw::GameObject> man;
  gw::Ref<gw::GameObject> stones;
  gw::Ref<gw::GameObject> bombOnStone;
  gw::Ref<gw::GameObject> bombInHand;
  gw::Ref<gw::GameObject> blastEffects;
  gw::Ref<gw::GameObject> timerPanel;
  gw::Ref<gw::GameObject> deathTrigger;
  bool throwTrigger = false;
  bool rangeTrigger = false;

 private:
  // Both only ever go from false to true.
  bool isNotInRage = false;
  bool isWon = false;

 public:
  static void describe(gw::ClassBuilder<ThrowTrigger>& c);

  void onTriggerExit(gw::Collider& other) override;
  void fixedUpdate() override;

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
