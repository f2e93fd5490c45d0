// completepanel: the legacy level-complete panel. When it opens it shows the time the player
// used (the level's full countdown less what is left); every frame it shows the coin balance.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class Text;
}

class completepanel : public gw::Component {
 public:
  gw::Ref<gw::Text> lvltimetxt;
  gw::Ref<gw::Text> coins;
  std::vector<float> lvltimee;

  static void describe(gw::ClassBuilder<completepanel>& c);
  void start() override;
  void update() override;

  void DisplayTime(float timeToDisplay);
};
