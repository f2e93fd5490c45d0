// StoneTrigger: a zone that completes the level 1 s after a stone (a collider tagged "Stone")
// arrives in it. It stays armed: two stones start two sequences, and the level completes once.
#pragma once

#include "platform/reflect.h"
#include "zones/mission_zone.h"

class StoneTrigger : public MissionZone {
 public:
  static void describe(gw::ClassBuilder<StoneTrigger>& c);

 protected:
  gw::Task Entry(mission::Entrant who) override;
};
