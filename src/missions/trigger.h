// Trigger: holds the player's vehicle at a working place and offers the control for the next
// action: its own instruction object in snow levels, the interface's down button elsewhere. The
// engine keeps running, so the vehicle drives on once that control has been used.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class Trigger : public gw::Component {
 public:
  gw::Ref<gw::Transform> vehicalPosition;
  gw::Ref<gw::GameObject> instructions;

  static void describe(gw::ClassBuilder<Trigger>& c);

  void onTriggerEnter(gw::Collider& other) override;
};
