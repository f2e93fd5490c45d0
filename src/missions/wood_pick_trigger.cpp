#include "missions/wood_pick_trigger.h"

#include "platform/media/audio_source.h"

namespace {
constexpr double kLoadingWait = 2.0;
}

void WoodPickTrigger::describe(gw::ClassBuilder<WoodPickTrigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that loads wood onto the vehicle behind a black-screen cut and shows "
       "the tunnel record's second instruction, silent.")
      .modes("tunnel (it reads the tunnel record)")
      .player(
          "parking stop (drag 10, engine killed, driving controls hidden); 1 s after entry "
          "child 3 (the load) shown and placed at vehicalPosition; drag 0.1 after 3 s, the "
          "engine off until the instruction's OK")
      .ends(
          "with the instruction panel shown 3 s after entry, the record's instructionSecond in "
          "it; its OK goes on");
  c.field("vehicalPosition", &WoodPickTrigger::vehicalPosition, gw::kRequired,
          "where the vehicle is placed for loading");
  c.field("pickWoods", &WoodPickTrigger::pickWoods, gw::kRequired,
          "the wood pile, hidden when it is loaded");
  c.field("pickPoint", &WoodPickTrigger::pickPoint, gw::kRequired,
          "the loading point, hidden after loading");
  c.field("dropPoint", &WoodPickTrigger::dropPoint, gw::kRequired,
          "the unloading point, shown after loading");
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
  mission::writeSecondInstruction();
  co_await gw::wait(kLoadingWait);

  mission::showInstructionPanel();
  pickPoint->setActive(false);
  dropPoint->setActive(true);
  level::setDrag(level::player(), mission::kDrivingDrag);
}
