// Timer: counts the level's time limit down on a text label as minutes and seconds, turns the
// label red in the last 20 seconds and fails the level when the time is out.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class Text;
}

class Timer : public gw::Component {
 public:
  float timeValue = 80;
  gw::Ref<gw::Text> timerText;

  static void describe(gw::ClassBuilder<Timer>& c);
  void start() override;
  void update() override;

  // "{0:00}:{1:00}": whole minutes and whole seconds within the minute, negative times as 0.
  static std::string format(float timeToDisplay);

 private:
  gw::Task _Timer();
  void DisplayTime(float timeToDisplay);
};
