// Components for the app tests: a switch whose operations show and hide its object's children and
// store a preference, the kind of hook a script's "call" step reaches.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"

namespace gw::test {

class AppTestSwitch : public Component {
 public:
  static void describe(ClassBuilder<AppTestSwitch>& c) {
    c.op("ShowChild", &AppTestSwitch::ShowChild);
    c.op("Hide", &AppTestSwitch::Hide);
    c.op("Fail", &AppTestSwitch::Fail);
    c.op("Store", &AppTestSwitch::Store);
  }
  void ShowChild(int32_t index) {
    gameObject().child(static_cast<std::size_t>(index)).setActive(true);
  }
  void Hide() { gameObject().setActive(false); }
  // Stores the preference "seen".
  void Store(int32_t value) { Runtime::current().prefs().setInt("seen", value); }
  void Fail() { throw SceneError("AppTestSwitch.Fail on " + gameObject().path() + ": as asked"); }
};

}  // namespace gw::test
