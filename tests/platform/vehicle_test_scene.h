// Small scene builders shared by the vehicle, character and camera tests.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/vehicles/vehicle_controller.h"

namespace gw::test {

// Sets a field by its scene name, as scene data would.
template <class V>
void setField(Component& c, const char* name, V value) {
  const FieldDesc* f = c.classInfo().type.findField(name);
  if (!f || f->type != &typeOf<V>()) {
    throw std::logic_error(c.className() + " has no field " + name + " of that kind");
  }
  *static_cast<V*>(f->access(erase(c))) = value;
}

struct Vehicle {
  GameObject* object = nullptr;
  Rigidbody* body = nullptr;
  VehicleController* controller = nullptr;
};

// A 2 x 1.5 x 4 m box body with a vehicle controller, at pos, heading yaw degrees right of +z.
inline Vehicle addVehicle(Scene& s, std::string name, Vec3 pos = {}, float yaw = 0) {
  Vehicle v;
  v.object = &s.createObject(std::move(name));
  v.object->transform().setPosition(pos);
  v.object->transform().setEulerAngles({0, yaw, 0});
  v.body = &v.object->addComponent<Rigidbody>();
  v.object->addComponent<BoxCollider>().setSize({2, 1.5f, 4});
  v.controller = &v.object->addComponent<VehicleController>();
  return v;
}

// Degrees right of +z, in (-180, 180].
inline float headingOf(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace gw::test
