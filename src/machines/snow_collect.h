// SnowCollect: a snow heap's trigger zone. While a machine's bucket (a collider tagged "Bucket")
// is inside, the player's vehicle is slowed by extra drag, the heap's animation runs, and a snow
// spray plays whenever the vehicle moves faster than 1 km/h.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class ParticleSystem;
}  // namespace gw

class SnowCollect : public gw::Component {
 private:
  gw::Ref<gw::GameObject> snow;
  gw::Ref<gw::ParticleSystem> effect;
  bool canPlay = false;
  bool played = false;

 public:
  static void describe(gw::ClassBuilder<SnowCollect>& c);

  void onTriggerEnter(gw::Collider& other) override;
  void onTriggerExit(gw::Collider& other) override;
  void fixedUpdate() override;

 private:
  void setHeapAnimation(bool on);
};
