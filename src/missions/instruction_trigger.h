// InstructionTrigger: a zone that places the player's vehicle and lowers its machine (animator
// bool "down"), leaving the engine, the driving controls and the cameras as they are.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class InstructionTrigger : public gw::Component {
 public:
  gw::Ref<gw::Transform> vehicalPosition;

  static void describe(gw::ClassBuilder<InstructionTrigger>& c);

  void onTriggerEnter(gw::Collider& other) override;
};
