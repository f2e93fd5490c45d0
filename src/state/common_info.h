// CommonInfo: the mode and level chosen in the menu, carried into the level scene. Process
// statics: they survive every scene load and are never stored.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/reflect.h"
#include "state/modes.h"

class CommonInfo : public gw::Component {
 public:
  static inline Modes currentMode = Modes::tunnelConstructionMode;
  static inline int32_t currentLevel = 0;

  static void describe(gw::ClassBuilder<CommonInfo>& c);
};
