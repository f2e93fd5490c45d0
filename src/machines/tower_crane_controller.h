// TowerCraneController: the tower-crane task of a road level. Two sliders drive it: the jib
// slider swings the jib (its value in degrees) and the hook slider lowers the hook (its value is
// the depth). Exact slider values lead the task through its stages: swing to the truck (76),
// lower and pick the pipe up (4.5), lift (2), swing back (0), lower onto the road (7), lift (5);
// 3 s after the last lift the level completes.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class Slider;
}  // namespace gw

class TowerCraneController : public gw::Component {
 public:
  gw::Ref<gw::Slider> slider1;
  gw::Ref<gw::Transform> arm;

 private:
  float armRotation = 0;

 public:
  gw::Ref<gw::Slider> slider2;
  gw::Ref<gw::Transform> hook;
  gw::Ref<gw::Transform> hookRope;

 private:
  float hookPosition = 0;
  float hookRopePosition = 0;
  float hookRopeScale = 0;

 public:
  gw::Ref<gw::GameObject> pipeInHook;
  gw::Ref<gw::GameObject> pipeInTruck;
  gw::Ref<gw::GameObject> pipeInRoad;
  bool second = false;
  bool up = false;
  bool third = false;

  static void describe(gw::ClassBuilder<TowerCraneController>& c);

  // Bound to the value-changed notifications of slider1 and slider2.
  void ArmMove();
  void HookMove();

 private:
  // Called by name 3 s after the last stage.
  void Complete();
};
