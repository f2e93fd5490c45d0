/*
 * Stops the zone's own vehicle, waits out the snow record's finish and then completes the level,
 * all in one coroutine started by an entry.
 */
#include "missions/trailer_park.h"

void TrailerPark::describe(gw::ClassBuilder<TrailerPark>& c) {
  c.comparesTag("Player");
  c.doc(
       "The last parking zone (tag Player) of a snow level: stops its own vehicle and ends the "
       "level.")
      .modes("snow (reads the snow record)")
      .player("untouched: it stops the vehicle in its own player field")
      .ends("the snow record's victory effect and end camera, then LevelComplete 3 s later");
  c.field("player", &TrailerPark::player, gw::kRequired,
          "the vehicle it stops (its own, not GameMaster's player)");
  c.needs({"Rigidbody", "VehicleController"});
}
GW_REGISTER(TrailerPark)

gw::Task TrailerPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  // Comes after the tag check, so a collider without the tag cannot use up the zone's single run.
  mission::oneShotArming(*this);
  mission::parkingStop(*player);
  co_await mission::levelFinish(level::snowRecord());

  mission::completeLevel();
}
