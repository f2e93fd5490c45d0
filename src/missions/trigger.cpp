#include "missions/trigger.h"

#include "level/game_master.h"
#include "ui/ui_manager.h"
#include "zones/mission_zone.h"

void Trigger::describe(gw::ClassBuilder<Trigger>& c) {
  c.field("vehicalPosition", &Trigger::vehicalPosition);
  c.field("instructions", &Trigger::instructions);
}
GW_REGISTER(Trigger)

void Trigger::onTriggerEnter(gw::Collider& other) {
  if (!mission::armed(*this) || !mission::tagFilter(other, "Player")) return;
  mission::oneShotArming(*this);
  mission::place(level::player(), *vehicalPosition);
  level::rccCanvas().setActive(false);
  if (GameMaster::instance->selectedMode == Modes::snowMode) {
    instructions->setActive(true);
  } else {
    UiManager::instance->downButton->setActive(true);
  }
  level::setDrag(level::player(), mission::kStopDrag);
}
