/*
 * Entry stops the vehicle set in `player` rather than level::player(), and waits for the
 * celebration to finish before completing the level.
 */
#include "missions/trailer_park.h"

void TrailerPark::describe(gw::ClassBuilder<TrailerPark>& c) {
  c.field("player", &TrailerPark::player, gw::kRequired);
}
GW_REGISTER(TrailerPark)

gw::Task TrailerPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::parkingStop(*player);
  co_await mission::levelFinish(level::snowRecord());

  mission::completeLevel();
}
