// Arrow: scrolls the main texture of a guidance arrow's material sideways, a fixed amount every
// physics step. The offset grows without bound, so the arrow's texture must repeat.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {
class Material;
}

class Arrow : public gw::Component {
 public:
  gw::Ref<gw::Material> arrowMat;
  float arrowSpeed = 0;
  float i = 0;

  static void describe(gw::ClassBuilder<Arrow>& c);

  // Writes the offset before advancing it, so the first step shows the configured start.
  void fixedUpdate() override;
};
