#include "legacy/classic_campaign.h"

#include "platform/runtime.h"

void ClassicCampaign::describe(gw::ClassBuilder<ClassicCampaign>& c) {
  c.op("Open", &ClassicCampaign::Open);
}
GW_REGISTER(ClassicCampaign)

void ClassicCampaign::Open() {
  gw::Runtime::current().scenes().loadScene("Mainmanu");
}
