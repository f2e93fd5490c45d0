/*
 * Ties collider components to the scene's PhysicsWorld and supplies the boxes it works with.
 * Enabling validates the scene data and then joins the world; disabling leaves it. Setters store
 * their value and call changed(), which passes the news on while world_ is set. Each shape gives
 * only a local box, and worldBox() places it by the object's current pose.
 */
#include "platform/physics/collider.h"

#include <string>

#include "platform/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_bounds.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {

void Collider::describe(ClassBuilder<Collider>& c) {
  c.doc("A collider: solid, or a trigger zone that reports enter, stay and leave.");
  c.field("isTrigger", &Collider::isTrigger_, "a trigger zone instead of a solid");
}

// Searches upward on every call, with nothing cached. A body that is not in the world is passed
// over, so disabling the nearest one can attach the collider to a body further up.
Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<Rigidbody*>(c.get());
      if (b && b->inWorld()) return b;
    }
  }
  return nullptr;
}

void Collider::setTrigger(bool on) {
  isTrigger_ = on;
  changed();
}

void Collider::changed() {
  // Without a world there is nobody to tell; the stored value is simply there when the collider
  // joins.
  if (world_) world_->colliderChanged(*this);
}

OrientedBox Collider::worldBox() const {
  const WorldPose p = transform().worldPose();
  return OrientedBox::place(localBounds(), p.position, p.rotation, p.scale);
}

void Collider::onEnable() {
  // Must come before joining: if it throws, the collider never enters the world.
  validate();
  scene().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
  // world_ can be null here, for instance when validation failed and the collider never joined.
  if (world_) world_->removeCollider(*this);
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
  c.doc("A box collider, in its object's space.");
  c.inherit<Collider>();
  c.field("center", &BoxCollider::center_, "the box's centre");
  c.field("size", &BoxCollider::size_, "the box's size");
}

void BoxCollider::setCenter(Vec3 c) {
  center_ = c;
  changed();
}

void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  changed();
}

Bounds BoxCollider::localBounds() const {
  // Bounds holds half extents, so a size of (2, 4, 6) becomes (1, 2, 3) around the centre.
  return {center_, size_ * 0.5f};
}

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
  c.doc("A collider the size of its object's mesh bounds.");
  c.inherit<Collider>();
  c.field("mesh", &MeshCollider::mesh_, "the mesh whose bounds it takes");
  c.field("convex", &MeshCollider::convex_, "kept for the scene; the bounds are used either way");
}

void MeshCollider::setMesh(std::string_view name) {
  // Looked up before anything is stored: an unknown name throws here and leaves the old mesh and
  // bounds in place.
  bounds_ = primitiveMeshBounds(name);
  mesh_ = std::string(name);
  changed();
}

// Scene data fills mesh_ without going through setMesh(), so the bounds are derived here. The
// error is rethrown with the object's path, which the lookup does not know.
void MeshCollider::validate() {
  try {
    bounds_ = primitiveMeshBounds(mesh_);
  } catch (const SceneError& e) {
    throw SceneError("MeshCollider.mesh on " + gameObject().path() + ": " + e.what());
  }
}

GW_REGISTER(Collider)
GW_REGISTER(BoxCollider)
GW_REGISTER(MeshCollider)

}  // namespace gw
