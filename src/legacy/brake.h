// brake: the legacy handbrake button. Held down, it brakes the current level's vehicle with a
// high drag; let go, the vehicle rolls freely again.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class brake : public gw::Component {
 public:
  std::vector<gw::Ref<gw::GameObject>> cars;

  static void describe(gw::ClassBuilder<brake>& c);

  void brakestart();
  void brakeend();

 private:
  gw::GameObject& currentCar() const;
};
