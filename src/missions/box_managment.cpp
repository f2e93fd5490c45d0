/*
 * Cuts an object loose from its carrier on a call from the scene, optionally levelling it.
 */
#include "missions/box_managment.h"

#include "platform/transform.h"

void BoxManagment::describe(gw::ClassBuilder<BoxManagment>& c) {
  c.doc(
       "A block that the scene detaches from its parent (TunnelBlocks, bound to an Animator "
       "motion's onEnd or a control), so it stays where it is when its carrier moves.")
      .modes("tunnel")
      .player("untouched")
      .ends("at once, with the call");
  c.field("resetRotation", &BoxManagment::resetRotation,
          "whether the detached block is also set upright");
  c.op("TunnelBlocks", &BoxManagment::TunnelBlocks);
}
GW_REGISTER(BoxManagment)

void BoxManagment::TunnelBlocks() {
  transform().setParent(nullptr, true);
  // Only the rotation is replaced; the world position kept by the detach stays. Without
  // resetRotation the block keeps the carrier's tilt.
  if (resetRotation) transform().setRotation(gw::Quat::identity());
}
