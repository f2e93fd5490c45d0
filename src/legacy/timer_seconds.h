// TimerSeconds: a legacy level's countdown, on the level's root object. It counts down from the
// first frame of its object, shows the time left and fails the level when it runs out. A level's
// result is decided once: by the countdown running out or by the finish being reached, whichever
// comes first; the other then no longer counts.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class Text;
}

class TimerSeconds : public gw::Component {
 public:
  float timeRemaining = 10;
  bool timerIsRunning = false;
  gw::Ref<gw::Text> timeText;
  gw::Ref<gw::GameObject> FailedPnl;

  static void describe(gw::ClassBuilder<TimerSeconds>& c);
  void start() override;
  void update() override;

  void DisplayTime(float timeToDisplay);

  // Decides the level's result for the caller and stops the countdown; false when the result was
  // already decided (the time ran out, or the finish was reached before).
  bool decideResult();

  // "{0:00}:{1:00}" of whole minutes and whole seconds within the minute.
  static std::string minutesAndSeconds(float seconds);

 private:
  bool decided = false;
};
