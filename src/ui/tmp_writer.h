// TMPWriter: types the current level's first instruction into the label on its own object.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class Text;
}

class TMPWriter : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<TMPWriter>& c);
  void start() override;

 private:
  gw::Task PlayText();

  gw::Ref<gw::Text> text;
  std::string story;
};
