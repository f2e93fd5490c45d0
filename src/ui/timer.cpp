#include "ui/timer.h"

#include <cmath>
#include <cstdio>

#include "level/game_master.h"
#include "platform/runtime.h"
#include "platform/ui/text.h"
#include "state/common_info.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kWarningSeconds = 20;
}

void Timer::describe(gw::ClassBuilder<Timer>& c) {
  c.field("timeValue", &Timer::timeValue);
  c.field("timerText", &Timer::timerText, gw::kRequired);
}
GW_REGISTER(Timer)

void Timer::start() {
  const GameMaster& gm = *GameMaster::instance;
  switch (gm.selectedMode) {
    case Modes::snowMode:
    case Modes::roadConstructionMode:
      timeValue = gm.roadOrSnowRecord(gm.selectedMode, CommonInfo::currentLevel).timeInSeconds;
      break;
    case Modes::tunnelConstructionMode:
      timeValue = gm.tunnelRecord(CommonInfo::currentLevel).timeInSeconds;
      break;
  }
}

void Timer::update() {
  startSequence(_Timer());
}

gw::Task Timer::_Timer() {
  // A won level is over: its time stays on show and can no longer run out.
  if (UiManager::instance->levelWon()) co_return;
  float t = timeValue;
  if (t <= kWarningSeconds) timerText->setColor(gw::Color::red());
  if (t > 0) {
    timeValue = t - gw::Runtime::current().clock().deltaTime();
    DisplayTime(timeValue);
    co_return;
  }
  co_await gw::nextFrame();
  UiManager::instance->LevelFailed();
  timeValue = 0;
  DisplayTime(0);
}

void Timer::DisplayTime(float timeToDisplay) {
  timerText->setText(format(timeToDisplay));
}

std::string Timer::format(float timeToDisplay) {
  if (timeToDisplay < 0) timeToDisplay = 0;
  float minutes = std::floor(timeToDisplay / 60);
  float seconds = std::floor(std::fmod(timeToDisplay, 60.f));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02.0f:%02.0f", minutes, seconds);
  return buffer;
}
