// CheckPoint: one checkpoint of a legacy level. The player's vehicle passing it shows the next
// checkpoint (when there is one), sounds the checkpoint sound and takes this one away.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class CheckPoint : public gw::Component {
 public:
  gw::Ref<gw::GameObject> nextCp;

  static void describe(gw::ClassBuilder<CheckPoint>& c);
  void onTriggerEnter(gw::Collider& other) override;
};
