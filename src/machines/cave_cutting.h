// CaveCutting: a cutting head that cuts the slices marked on a cave wall (colliders named
// "Line"). A touched slice vanishes 1.5 s later; cutting the slice tagged "Complete" ends the
// level.
#pragma once

#include "machines/cutting_head.h"
#include "platform/reflect.h"

class CaveCutting : public CuttingHead {
 public:
  CaveCutting() : CuttingHead("Line") {}

  static void describe(gw::ClassBuilder<CaveCutting>& c);

 protected:
  gw::Task Cutting(gw::Ref<gw::GameObject> piece) override;
};
