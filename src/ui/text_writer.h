// TextWriter: types whatever text its label holds in the scene, from creation on.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class Text;
}

class TextWriter : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<TextWriter>& c);
  void awake() override;

 private:
  gw::Task PlayText();

  gw::Ref<gw::Text> text;
  std::string story;
};
