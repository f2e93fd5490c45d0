#include "legacy/object_rotation.h"

#include "platform/runtime.h"

void ObjectRotation::describe(gw::ClassBuilder<ObjectRotation>& c) {
  c.field("speed", &ObjectRotation::speed);
  c.field("x", &ObjectRotation::x);
  c.field("y", &ObjectRotation::y);
  c.field("z", &ObjectRotation::z);
}
GW_REGISTER(ObjectRotation)

void ObjectRotation::start() {
  Instance = this;
}

void ObjectRotation::update() {
  const float degrees = speed * gw::Runtime::current().clock().deltaTime();
  if (x) transform().rotate({degrees, 0, 0});
  if (y) transform().rotate({0, degrees, 0});
  if (z) transform().rotate({0, 0, degrees});
}
