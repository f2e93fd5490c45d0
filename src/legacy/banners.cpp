/*
 * Registers a component that overrides no scene callback, so it has only its description.
 */
#include "legacy/banners.h"

void banners::describe(gw::ClassBuilder<banners>& c) {
  c.doc("Marks a banner object; it does nothing.")
      .modes("the legacy scenes (Mainmanu, Gameplay) only")
      .player("none")
      .ends("nothing");
}
GW_REGISTER(banners)
