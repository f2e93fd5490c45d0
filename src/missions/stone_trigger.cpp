/*
 * Completes the level when a collider tagged "Stone" enters, stopping the player's vehicle only
 * after the finish wait.
 */
#include "missions/stone_trigger.h"

namespace {
constexpr float kStoppingDrag = 6;
}

void StoneTrigger::describe(gw::ClassBuilder<StoneTrigger>&) {}
GW_REGISTER(StoneTrigger)

gw::Task StoneTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Stone")) co_return;
  co_await mission::levelFinish(1.0);

  mission::parkingStop(level::player(), kStoppingDrag);
  mission::completeLevel();
}
