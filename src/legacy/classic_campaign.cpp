/*
 * Exposes one operation that loads the legacy menu scene and keeps no state of its own.
 */
#include "legacy/classic_campaign.h"

#include "platform/runtime.h"

void ClassicCampaign::describe(gw::ClassBuilder<ClassicCampaign>& c) {
  c.doc("The three-mode menu's way into the legacy campaign: Open loads the legacy menu.")
      .modes("the three-mode menu scene, the only class of the legacy campaign placed there")
      .player("none in this scene")
      .ends("with the legacy menu scene (Mainmanu) loading when Open is called");
  c.op("Open", &ClassicCampaign::Open);
}
GW_REGISTER(ClassicCampaign)

void ClassicCampaign::Open() {
  // The scene is found by name, so renaming it means changing this string too.
  gw::Runtime::current().scenes().loadScene("Mainmanu");
}
