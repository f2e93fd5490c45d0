/*
 * Hides the waiting wood and shows the load on the vehicle after a black-screen cut, then moves
 * the mission on from the pick point to the drop point.
 */
#include "missions/wood_pick_trigger.h"

#include "platform/media/audio_source.h"

namespace {
constexpr double kLoadingWait = 2.0;
}

void WoodPickTrigger::describe(gw::ClassBuilder<WoodPickTrigger>& c) {
  c.field("vehicalPosition", &WoodPickTrigger::vehicalPosition, gw::kRequired);
  c.field("pickWoods", &WoodPickTrigger::pickWoods, gw::kRequired);
  c.field("pickPoint", &WoodPickTrigger::pickPoint, gw::kRequired);
  c.field("dropPoint", &WoodPickTrigger::dropPoint, gw::kRequired);
}
GW_REGISTER(WoodPickTrigger)

gw::Task WoodPickTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  level::instructionSound().setEnabled(false);
  mission::oneShotArming(*this);
  mission::parkingStop(level::player());
  co_await mission::blackScreenCut();

  pickWoods->setActive(false);
  level::player().child(3).setActive(true);
  mission::place(level::player(), *vehicalPosition);
  // Written before the wait, so the text is in place when the panel is shown 2 s later.
  mission::writeSecondInstruction();
  co_await gw::wait(kLoadingWait);

  mission::showInstructionPanel();
  pickPoint->setActive(false);
  dropPoint->setActive(true);
  // Undoes only the drag of the parking stop; the engine is not restarted here.
  level::setDrag(level::player(), mission::kDrivingDrag);
}
