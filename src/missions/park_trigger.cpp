#include "missions/park_trigger.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "state/level_info.h"

void ParkTrigger::describe(gw::ClassBuilder<ParkTrigger>& c) {
  c.field("workers", &ParkTrigger::workers);
  c.field("victoryPanel", &ParkTrigger::victoryPanel);
}
GW_REGISTER(ParkTrigger)

gw::Task ParkTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::finalTaskReached();
  mission::parkingStop(level::player());
  if (GameMaster::instance->selectedMode != Modes::roadConstructionMode) {
    mission::completeLevel();
    co_return;
  }
  if (GameMaster::instance->selectedLevel != level::kRoadOpeningLevel) {
    co_await mission::levelFinish(level::roadRecord());
    mission::completeLevel();
    co_return;
  }
  co_await mission::blackScreenCut();

  workers->setActive(false);
  level::player().setActive(false);
  mission::showScriptedCamera(*level::roadRecord().startAnimation);
  co_await gw::wait(13.0);

  level::roadRecord().victoryEffect->setActive(true);
  victoryPanel->setActive(true);
  co_await gw::wait(3.5);

  victoryPanel->setActive(false);
  mission::completeLevel();
}
