/*
 * Turns its object a little on each update, scaled by the frame's duration so that the rate does
 * not depend on the frame rate.
 */
#include "legacy/object_rotation.h"

#include "platform/runtime.h"

void ObjectRotation::describe(gw::ClassBuilder<ObjectRotation>& c) {
  c.doc("Spins its object at a constant rate about the chosen local axes.")
      .modes("the legacy scenes (Mainmanu, Gameplay) only")
      .player("untouched")
      .ends("nothing: it spins while active");
  c.field("speed", &ObjectRotation::speed, "degrees per second");
  c.field("x", &ObjectRotation::x, "turn about the object's own X axis");
  c.field("y", &ObjectRotation::y, "turn about the object's own Y axis");
  c.field("z", &ObjectRotation::z, "turn about the object's own Z axis");
}
GW_REGISTER(ObjectRotation)

void ObjectRotation::start() {
  Instance = this;
}

void ObjectRotation::update() {
  // At speed 90 a frame of 0.02 s turns 1.8 degrees.
  const float degrees = speed * gw::Runtime::current().clock().deltaTime();
  // The flags are independent. With several set the turns apply one after another, and their order
  // affects the resulting pose.
  if (x) transform().rotate({degrees, 0, 0});
  if (y) transform().rotate({0, degrees, 0});
  if (z) transform().rotate({0, 0, degrees});
}
