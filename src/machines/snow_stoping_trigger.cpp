/*
 * Swaps two snow effects through one helper that always writes both states, so they stay opposite
 * after each crossing. Nothing is set at start: until the first crossing both keep the state they
 * were given in the scene.
 */
#include "machines/snow_stoping_trigger.h"

#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"

void SnowStopingTrigger::describe(gw::ClassBuilder<SnowStopingTrigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone that, while a collider tagged Player is inside, shows the zone's snow in place of "
       "the snow carried by the vehicle.")
      .modes("snow")
      .player("untouched")
      .ends("never; it switches on every entry and exit");
  c.field("snowInPlayer", &SnowStopingTrigger::snowInPlayer, gw::kRequired,
          "the carried snow, hidden inside");
  c.field("snow", &SnowStopingTrigger::snow, gw::kRequired, "the zone's snow, shown inside");
}
GW_REGISTER(SnowStopingTrigger)

void SnowStopingTrigger::showZoneSnow(bool inside) {
  // The game objects are switched, not the particle systems, so whatever else sits on them goes on
  // and off too.
  snowInPlayer->gameObject().setActive(!inside);
  snow->gameObject().setActive(inside);
}

void SnowStopingTrigger::onTriggerEnter(gw::Collider& other) {
  if (other.gameObject().compareTag("Player")) showZoneSnow(true);
}

void SnowStopingTrigger::onTriggerExit(gw::Collider& other) {
  if (other.gameObject().compareTag("Player")) showZoneSnow(false);
}
