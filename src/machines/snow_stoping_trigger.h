// SnowStopingTrigger: while the player is inside its zone, the falling snow carried with the
// player is switched off and the zone's own snow effect on; leaving swaps them back.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class ParticleSystem;
}  // namespace gw

class SnowStopingTrigger : public gw::Component {
 public:
  gw::Ref<gw::ParticleSystem> snowInPlayer;
  gw::Ref<gw::ParticleSystem> snow;

  static void describe(gw::ClassBuilder<SnowStopingTrigger>& c);

  void onTriggerEnter(gw::Collider& other) override;
  void onTriggerExit(gw::Collider& other) override;

 private:
  void showZoneSnow(bool inside);
};
