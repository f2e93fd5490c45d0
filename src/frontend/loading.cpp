/*
 * Sets the graphics quality and starts the timed load of the menu in one start call, so the
 * quality level is already chosen when the menu begins to load.
 */
#include "frontend/loading.h"

#include "platform/media/render_settings.h"
#include "platform/runtime.h"
#include "platform/services/device.h"

namespace {
constexpr int kMenuScene = 1;
constexpr int kLowMemoryMb = 3072;
}  // namespace

void loading::describe(gw::ClassBuilder<loading>& c) {
  c.doc(
       "The splash scene: sets the graphics quality from the device memory (1 at 3072 MB or "
       "less, else 2) and loads the menu 3 s later.")
      .modes("the splash scene")
      .player("untouched")
      .ends("with the menu's load");
  c.sequence("menucall", &loading::menucall);
}
GW_REGISTER(loading)

void loading::start() {
  startSequence("menucall");
  auto& rt = gw::Runtime::current();
  // The bound is inclusive: a device reporting 3072 gets level 1, one reporting 3073 gets level 2.
  int quality = rt.service<gw::Device>().memoryMb() <= kLowMemoryMb ? 1 : 2;
  rt.service<gw::RenderSettings>().setQualityLevel(quality);
}

gw::Task loading::menucall() {
  co_await gw::wait(3.0);
  gw::Runtime::current().scenes().loadScene(kMenuScene);
}
