// BoxManagment: releases its object (a tunnel block) from its parent when the scene calls
// TunnelBlocks, keeping its world pose, or with its rotation reset when resetRotation is set.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

class BoxManagment : public gw::Component {
 public:
  bool resetRotation = false;

  static void describe(gw::ClassBuilder<BoxManagment>& c);

  void TunnelBlocks();
};
