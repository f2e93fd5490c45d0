// CheckPoints: one checkpoint of a chain the player drives through. Passing it arms the next
// checkpoint (unless it is the last), plays the checkpoint sound and takes this one away.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class CheckPoints : public gw::Component {
 public:
  gw::Ref<gw::GameObject> nextCp;
  bool end = false;

  static void describe(gw::ClassBuilder<CheckPoints>& c);

  void onTriggerEnter(gw::Collider& other) override;
};
