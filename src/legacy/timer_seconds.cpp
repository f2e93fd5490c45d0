/*
 * Counts a level down frame by frame and fails it through Gamemanager when the time is gone. The
 * right to settle the result is claimed through decideResult, which grants it once and stops the
 * countdown in the same step.
 */
#include "legacy/timer_seconds.h"

#include "legacy/gamemanager.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui/clock_text.h"
#include "platform/ui/text.h"

void TimerSeconds::describe(gw::ClassBuilder<TimerSeconds>& c) {
  c.doc(
       "A legacy level's countdown, on the level's root: when it runs out the level is failed "
       "(Gamemanager.fail).")
      .modes("the legacy level scene (Gameplay) only")
      .player("none")
      .ends("at 0 it calls Gamemanager.fail once and stops; a win stops it, pause holds it");
  c.field("timeRemaining", &TimerSeconds::timeRemaining, "seconds left; the level's own full time");
  c.field("timerIsRunning", &TimerSeconds::timerIsRunning, gw::kCodeOwned,
          "whether the countdown runs: set at start, cleared when it ends");
  // The level file cannot name the interface: the level's instance line in the scene sets it.
  c.field("timeText", &TimerSeconds::timeText, gw::kRequired,
          "label for the time left plus 1 s, as 00:00");
  c.field("FailedPnl", &TimerSeconds::FailedPnl, gw::when("never: the countdown does not read it"),
          "kept for the scene");
}
GW_REGISTER(TimerSeconds)

void TimerSeconds::start() {
  timerIsRunning = true;
}

void TimerSeconds::update() {
  if (!timerIsRunning) return;
  // The frame that takes the time to 0 or below still shows it and returns; the failure follows on
  // the next update.
  if (timeRemaining > 0) {
    timeRemaining -= gw::Runtime::current().clock().deltaTime();
    DisplayTime(timeRemaining);
    return;
  }
  if (!decideResult()) return;
  Gamemanager::instance->fail();
  gw::Log::debug("Time has run out!");
  // Drops the small negative remainder the last subtraction can leave.
  timeRemaining = 0;
}

// The decided flag is never cleared here, so a second claim gets false and changes nothing.
bool TimerSeconds::decideResult() {
  if (decided) return false;
  decided = true;
  timerIsRunning = false;
  return true;
}

void TimerSeconds::DisplayTime(float timeToDisplay) {
  // The added second makes whole seconds round up: 9.4 s left shows 00:10.
  timeText->setText(minutesAndSeconds(timeToDisplay + 1));
}

std::string TimerSeconds::minutesAndSeconds(float seconds) {
  return gw::clockText(seconds);
}
