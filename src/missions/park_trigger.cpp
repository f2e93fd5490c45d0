/*
 * Stops the vehicle in the last parking zone and then takes one of three endings, chosen first by
 * mode and then by road level. Each ending finishes with one completeLevel call, and the two short
 * ones return straight after it so that they do not run on into the cut-scene. The cut-scene takes
 * about 17.5 s: 1 s of black screen, 13 s of animation and 3.5 s of victory panel.
 */
#include "missions/park_trigger.h"

#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "state/level_info.h"

void ParkTrigger::describe(gw::ClassBuilder<ParkTrigger>& c) {
  c.comparesTag("Player");
  c.doc("The last parking zone (tag Player): stops player and ends the level.")
      .modes("every mode; outside road mode it completes the level at once, with no celebration")
      .player(
          "parking stop (drag 10, engine killed, driving controls hidden), whatever vehicle "
          "player is; road level index 9: hidden during the ending")
      .ends(
          "road: the record's victory effect and end camera, LevelComplete 3 s later; road "
          "level index 9: the record's startAnimation for 13 s, victoryPanel for 3.5 s, then "
          "LevelComplete; other modes: LevelComplete at once");
  c.field("workers", &ParkTrigger::workers, gw::when("road level index 9"),
          "worker figures hidden during the ending");
  c.field("victoryPanel", &ParkTrigger::victoryPanel, gw::when("road level index 9"),
          "this zone's own panel shown during the ending");
}
GW_REGISTER(ParkTrigger)

gw::Task ParkTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::finalTaskReached();
  mission::parkingStop(level::player());
  // The mode has to be tested before any roadRecord() call, because asking for a record the
  // running mode does not have is a scene error.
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

  // Only the cut-scene reaches this point, so workers and victoryPanel may be unset on zones of
  // other levels.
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
