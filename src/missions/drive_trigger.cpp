/*
 * Switches the player between a vehicle and an on-foot character, in the direction given by drive.
 * Getting in happens at once, in a single pass without waits. Getting out stops the vehicle, shows
 * the character after a black screen and opens the instruction panel 2 s later.
 */
#include "missions/drive_trigger.h"

#include "state/level_info.h"
#include "ui/ui_manager.h"

void DriveTrigger::describe(gw::ClassBuilder<DriveTrigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) where the vehicle stops and the on-foot character gets out, or (drive) "
       "where the character gets back in.")
      .modes("tunnel (reads the tunnel record's tpsMan and tpsCamera)")
      .player(
          "getting out: engine killed, drag 15; getting in: left as the instruction's OK left it")
      .ends("arms nextTrigger; getting out also shows the record's second instruction");
  c.field("drive", &DriveTrigger::drive,
          "true: the character gets in (children 0 and 1 hidden); false: the vehicle stops");
  c.field("tps", &DriveTrigger::tps, gw::when("drive is false"),
          "the on-foot character shown once the vehicle stands");
  c.field("nextTrigger", &DriveTrigger::nextTrigger, gw::kRequired, "the zone armed next");
}
GW_REGISTER(DriveTrigger)

gw::Task DriveTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::disableOwnCollider(*this);
  if (drive) {
    // The character gets in; the engine stays as the instruction's OK button left it.
    const LevelInfo& record = level::tunnelRecord();
    // Character, its canvas and its camera go off while the vehicle's camera and canvas come on,
    // the reverse of getting out.
    record.tpsMan->setActive(false);
    gameObject().child(0).setActive(false);
    gameObject().child(1).setActive(false);
    UiManager::instance->tpsCanvas->setActive(false);
    level::rccCamera().setActive(true);
    record.tpsCamera->setActive(false);
    level::rccCanvas().setActive(true);
    mission::armNextStep(*nextTrigger);
    co_return;
  }
  mission::hideMarker(*this);
  level::killEngine(level::player());
  // The instruction is prepared before the cut, though its panel opens only at the end of Entry.
  mission::writeSecondInstruction();
  mission::armNextStep(*nextTrigger);
  level::rccCanvas().setActive(false);
  level::setDrag(level::player(), mission::kStopDrag);
  co_await mission::blackScreenCut();

  tps->setActive(true);
  level::rccCamera().setActive(false);
  // Set 2 s before the panel opens, so the flag is already true when the player can first respond
  // to it.
  UiManager::instance->secondInstruction = true;
  co_await gw::wait(2.0);

  mission::showInstructionPanel();
}
