// ClassicCampaign: the way from the three-mode menu into the legacy campaign: its operation
// Open, bound to the menu's "Classic campaign" button, loads the legacy menu.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

class ClassicCampaign : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<ClassicCampaign>& c);

  void Open();
};
