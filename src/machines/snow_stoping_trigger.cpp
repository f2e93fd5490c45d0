/*
 * Both trigger events pass through showZoneSnow, which gives the two snow objects opposite active
 * states. The states are set outright and not toggled, so a repeated enter or exit event for the
 * player changes nothing.
 */
#include "machines/snow_stoping_trigger.h"

#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"

void SnowStopingTrigger::describe(gw::ClassBuilder<SnowStopingTrigger>& c) {
  c.field("snowInPlayer", &SnowStopingTrigger::snowInPlayer, gw::kRequired);
  c.field("snow", &SnowStopingTrigger::snow, gw::kRequired);
}
GW_REGISTER(SnowStopingTrigger)

void SnowStopingTrigger::showZoneSnow(bool inside) {
  snowInPlayer->gameObject().setActive(!inside);
  snow->gameObject().setActive(inside);
}

void SnowStopingTrigger::onTriggerEnter(gw::Collider& other) {
  if (other.gameObject().compareTag("Player")) showZoneSnow(true);
}

void SnowStopingTrigger::onTriggerExit(gw::Collider& other) {
  if (other.gameObject().compareTag("Player")) showZoneSnow(false);
}
