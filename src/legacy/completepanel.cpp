#include "legacy/completepanel.h"

#include <string>

#include "legacy/gamemanager.h"
#include "legacy/legacy_keys.h"
#include "legacy/legacy_scene.h"
#include "legacy/mainmanu.h"
#include "legacy/timer_seconds.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/ui/text.h"

void completepanel::describe(gw::ClassBuilder<completepanel>& c) {
  c.field("lvltimetxt", &completepanel::lvltimetxt, gw::kRequired);
  c.field("coins", &completepanel::coins, gw::kRequired);
  c.field("lvltimee", &completepanel::lvltimee, gw::kRequired);
}
GW_REGISTER(completepanel)

void completepanel::start() {
  const float full = legacy::levelEntry(lvltimee, Mainmanu::levelno, "completepanel.lvltimee");
  DisplayTime(full - Gamemanager::instance->levelTimer().timeRemaining);
}

void completepanel::update() {
  coins->setText(std::to_string(gw::Runtime::current().prefs().getInt(legacy::kCoinsKey, 0)));
}

void completepanel::DisplayTime(float timeToDisplay) {
  lvltimetxt->setText(TimerSeconds::minutesAndSeconds(timeToDisplay));
}
