// levellock: records that the level after the one being played is reached, each time its scene
// object becomes active. The scene puts it on an object that is shown when a level is won.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

class levellock : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<levellock>& c);
  void onEnable() override;
};
