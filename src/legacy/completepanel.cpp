/*
 * Fills two labels from different sources: the time used is worked out once at start, the coin
 * balance is read again from the prefs each frame. The level index and the level's timer must be
 * in place before start runs, as both are read there.
 */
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
  c.doc(
       "The level-complete panel: shows the time used (the level's full time less the time "
       "left) and, every frame, the coin balance.")
      .modes("the legacy level scene (Gameplay) only")
      .player("none")
      .ends("nothing: the panel's buttons lead on through Gamemanager");
  c.field("lvltimetxt", &completepanel::lvltimetxt, gw::kRequired,
          "label for the time used, as 00:00");
  c.field("coins", &completepanel::coins, gw::kRequired,
          "label for stored \"coins\", written every frame");
  c.field("lvltimee", &completepanel::lvltimee, gw::kRequired,
          "seconds, by level index 0 to 9: each level's full countdown (its timeRemaining)");
}
GW_REGISTER(completepanel)

void completepanel::start() {
  const float full = legacy::levelEntry(lvltimee, Mainmanu::levelno, "completepanel.lvltimee");
  // With a full time of 120 s and 45 s left, DisplayTime gets 75. The lvltimee entry must equal
  // the countdown's starting value, or the result is off by the difference.
  DisplayTime(full - Gamemanager::instance->levelTimer().timeRemaining);
}

void completepanel::update() {
  // Reading each frame lets coins added while the panel is open show up; a missing key shows 0.
  coins->setText(std::to_string(gw::Runtime::current().prefs().getInt(legacy::kCoinsKey, 0)));
}

void completepanel::DisplayTime(float timeToDisplay) {
  lvltimetxt->setText(TimerSeconds::minutesAndSeconds(timeToDisplay));
}
