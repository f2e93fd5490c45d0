#include "missions/stone_trigger.h"

namespace {
constexpr float kStoppingDrag = 6;
}

void StoneTrigger::describe(gw::ClassBuilder<StoneTrigger>& c) {
  c.comparesTag("Stone");
  c.doc("Zone that completes the level 1 s after a stone (tag Stone) arrives; it stays armed.")
      .modes("every mode")
      .player("1 s after the stone: drag 6, engine killed, driving controls hidden")
      .ends("LevelComplete 1 s after the stone, once however many stones arrive");
}
GW_REGISTER(StoneTrigger)

gw::Task StoneTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Stone")) co_return;
  mission::finalTaskReached();
  co_await gw::wait(1.0);

  mission::parkingStop(level::player(), kStoppingDrag);
  mission::completeLevel();
}
