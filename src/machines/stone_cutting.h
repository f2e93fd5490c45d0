// StoneCutting: a cutting head that cuts stones (colliders named "Stone"). A touched stone is
// swapped for its cut form (child 0) 1.5 s later; cutting the stone tagged "Complete" ends the
// level with the snow level's end camera and celebration.
#pragma once

#include "machines/cutting_head.h"
#include "platform/reflect.h"

class StoneCutting : public CuttingHead {
 public:
  StoneCutting() : CuttingHead("Stone") {}

  static void describe(gw::ClassBuilder<StoneCutting>& c);

 protected:
  gw::Task Cutting(gw::Ref<gw::GameObject> piece) override;
};
