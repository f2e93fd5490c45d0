// ConcretePlane: a stretch of fresh concrete that a machine's bucket levels. Each stretch plays its
// own levelling animation once and slows the machine while it does; the last stretch (`end`)
// stops the machine and shows the instruction to lift the bucket.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class ConcretePlane : public MissionZone {
 public:
  gw::Ref<gw::GameObject> upInstruction;
  gw::Ref<gw::GameObject> upInstructionLvl9;
  gw::Ref<gw::GameObject> endPark;
  bool end = false;

  static void describe(gw::ClassBuilder<ConcretePlane>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
