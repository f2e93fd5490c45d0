// loading: the splash scene. Picks the graphics quality level from the device memory and loads
// the menu after 3 s.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

class loading : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<loading>& c);
  void start() override;

 private:
  gw::Task menucall();
};
