#include "legacy/timer_seconds.h"

#include <cmath>
#include <cstdio>

#include "legacy/gamemanager.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui/text.h"

void TimerSeconds::describe(gw::ClassBuilder<TimerSeconds>& c) {
  c.field("timeRemaining", &TimerSeconds::timeRemaining);
  c.field("timerIsRunning", &TimerSeconds::timerIsRunning, gw::kCodeOwned);
  // The level file cannot name the interface: the level's instance line in the scene sets it.
  c.field("timeText", &TimerSeconds::timeText);
  c.field("FailedPnl", &TimerSeconds::FailedPnl);
}
GW_REGISTER(TimerSeconds)

void TimerSeconds::start() {
  timerIsRunning = true;
}

void TimerSeconds::update() {
  if (!timerIsRunning) return;
  if (timeRemaining > 0) {
    timeRemaining -= gw::Runtime::current().clock().deltaTime();
    DisplayTime(timeRemaining);
    return;
  }
  if (!decideResult()) return;
  Gamemanager::instance->fail();
  gw::Log::debug("Time has run out!");
  timeRemaining = 0;
}

bool TimerSeconds::decideResult() {
  if (decided) return false;
  decided = true;
  timerIsRunning = false;
  return true;
}

void TimerSeconds::DisplayTime(float timeToDisplay) {
  timeText->setText(minutesAndSeconds(timeToDisplay + 1));
}

std::string TimerSeconds::minutesAndSeconds(float seconds) {
  const double minutes = std::floor(seconds / 60);
  const double wholeSeconds = std::floor(std::fmod(seconds, 60.f));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02.0f:%02.0f", minutes, wholeSeconds);
  return buffer;
}
