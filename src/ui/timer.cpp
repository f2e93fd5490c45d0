/*
 * Takes the level's time limit from its record at start and lowers it by the frame time on each
 * update until the level is won or the time is out. Each update starts a fresh _Timer() sequence
 * that does one frame's work on the shared timeValue and ends; with no time left it waits a frame
 * and fails the level through UiManager. GameMaster::instance and UiManager::instance must be set
 * before these run.
 */
#include "ui/timer.h"

#include "level/game_master.h"
#include "platform/runtime.h"
#include "platform/ui/clock_text.h"
#include "platform/ui/text.h"
#include "state/common_info.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kWarningSeconds = 20;
}  // namespace

void Timer::describe(gw::ClassBuilder<Timer>& c) {
  c.doc(
       "The level's countdown from the record's timeInSeconds, shown as mm:ss (red from the last "
       "20 s); it stops while its object is inactive.")
      .modes("road, tunnel, snow")
      .player("untouched")
      .ends("at 0: UiManager.LevelFailed");
  c.field("timeValue", &Timer::timeValue, "the seconds left; set from the record at start");
  c.field("timerText", &Timer::timerText, gw::kRequired, "the label that shows the time");
}
GW_REGISTER(Timer)

void Timer::start() {
  const GameMaster& gm = *GameMaster::instance;
  // A mode outside the three leaves timeValue as it was.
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
    // The last step may go below 0: 0.01 s left less a 0.016 s frame is stored as -0.006, shown as
    // zero by format(), and the next update takes the failing path.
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
  return gw::clockText(timeToDisplay < 0 ? 0 : timeToDisplay);
}
