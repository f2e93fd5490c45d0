// ChangeTexture: a legacy progress zone. The player's vehicle passing it hides one object, shows
// another and, where the scene asks, reveals the finish point; the zone then fires no more.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class ChangeTexture : public gw::Component {
 public:
  gw::Ref<gw::GameObject> objectTohide;
  gw::Ref<gw::GameObject> objectToShow;
  bool endOn = false;
  gw::Ref<gw::GameObject> finishPoint;

  static void describe(gw::ClassBuilder<ChangeTexture>& c);
  void onTriggerEnter(gw::Collider& other) override;
};
