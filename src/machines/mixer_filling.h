// MixerFilling: the mission zone of a concrete mixer truck, in one of two roles chosen by `fill`.
// At the batching plant it parks the truck, fills the drum during a timed show and sends the
// player on to the drop point; at the drop point it parks the truck and shows the pouring lever,
// and once the lever reaches its end the concrete is poured onto the road and the level completes.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

namespace gw {
class Scrollbar;
}  // namespace gw

class MixerFilling : public MissionZone {
 public:
  gw::Ref<gw::GameObject> fillingEffect;
  gw::Ref<gw::GameObject> pickPoint;
  gw::Ref<gw::GameObject> dropPoint;
  gw::Ref<gw::GameObject> endCam;
  gw::Ref<gw::GameObject> notification;
  gw::Ref<gw::GameObject> notification1;
  gw::Ref<gw::GameObject> concreteInRoad;
  gw::Ref<gw::Transform> vehicalPosition;
  gw::Ref<gw::Scrollbar> scrollbar;
  bool fill = false;

  static void describe(gw::ClassBuilder<MixerFilling>& c);

  // Bound to the pouring lever's value-changed notification.
  void MixerLiver();

 protected:
  gw::Task Entry(mission::Entrant who) override;

 private:
  gw::Task Effect();
};
