// RemoveComponents: shortly after its object starts, takes away the object's rigid body and then
// its mesh collider, so a falling piece settles and later stops colliding. Either may be absent.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

class RemoveComponents : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<RemoveComponents>& c);

  void start() override;

 private:
  gw::Task Remove();
};
