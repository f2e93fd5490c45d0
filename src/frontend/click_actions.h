// ClickActions: lets one press of a button do what a menu needs from it: hide some panels, show
// others, then call the bound operations in order. A button takes a single binding, so menu
// navigation (a mode button that also reveals its level panel) is put together here in scene data.
#pragma once

#include <vector>

#include "platform/binding.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class ClickActions : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<ClickActions>& c);

  // Hides, then shows, then calls; a call that raises stops the calls after it and reaches the
  // caller (the button reports it as a scene error).
  void Run();

 private:
  std::vector<gw::Ref<gw::GameObject>> hide;
  std::vector<gw::Ref<gw::GameObject>> show;
  std::vector<gw::Binding> calls;
};
