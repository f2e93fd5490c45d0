/*
 * Detaches an object from its parent on a call from the scene.
 */
#include "missions/box_managment.h"

#include "platform/transform.h"

void BoxManagment::describe(gw::ClassBuilder<BoxManagment>& c) {
  c.field("resetRotation", &BoxManagment::resetRotation);
  c.op("TunnelBlocks", &BoxManagment::TunnelBlocks);
}
GW_REGISTER(BoxManagment)

void BoxManagment::TunnelBlocks() {
  transform().setParent(nullptr, true);
  // Position is left alone in both cases; only the rotation is cleared.
  if (resetRotation) transform().setRotation(gw::Quat::identity());
}
