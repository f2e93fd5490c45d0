/*
 * Registers the component with a description and no fields, so a scene has nothing to set on it.
 */
#include "state/common_info.h"

void CommonInfo::describe(gw::ClassBuilder<CommonInfo>& c) {
  c.doc(
       "The mode and level chosen in the menu, carried into the level scene; placing it adds "
       "nothing, as both are process statics.")
      .modes("none: it holds no behaviour")
      .player("untouched")
      .ends("never");
}
GW_REGISTER(CommonInfo)
