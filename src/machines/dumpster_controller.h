// DumpsterController: tips a dumpster body with one slider. The slider's value is the tipping
// angle; at 21 the load is dumped, and after a delay that depends on the mode and the level the
// level's celebration and end camera are shown and the level completes.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class Slider;
}  // namespace gw

class DumpsterController : public gw::Component {
 public:
  gw::Ref<gw::Slider> slider;
  gw::Ref<gw::Transform> dumpster;
  gw::Ref<gw::Transform> lid;
  gw::Ref<gw::Transform> object1;
  gw::Ref<gw::Transform> object2;

 private:
  float dumpsterRotation = 0;
  float lidRotation = 0;
  float object1Rotation = 0;
  float object2Rotation = 0;

 public:
  int32_t speed = 0;
  gw::Ref<gw::GameObject> concreteWaste;

  static void describe(gw::ClassBuilder<DumpsterController>& c);

  // Bound to the slider's value-changed notification.
  void UpDown();

 private:
  // Called by name after a delay.
  void Effects();
  void EffectSnowMode();
  void Complete();

  void dumpLoad();
};
