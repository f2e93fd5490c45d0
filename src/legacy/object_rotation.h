// ObjectRotation: spins its object at a constant rate about the chosen axes of its own.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

class ObjectRotation : public gw::Component {
 public:
  float speed = 0;
  bool x = false;
  bool y = false;
  bool z = false;
  static inline gw::Ref<ObjectRotation> Instance{"ObjectRotation", "Instance"};

  static void describe(gw::ClassBuilder<ObjectRotation>& c);
  void start() override;
  void update() override;
};
