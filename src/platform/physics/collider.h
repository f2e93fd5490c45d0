// Colliders: the box shapes that take part in contacts. A collider belongs to the rigid body on
// its object or on the nearest parent (its attached body); one with no body is static and is never
// moved by physics. Enabling the component or activating the object puts it in the scene's
// PhysicsWorld; disabling or deactivating takes it out.
//
// Which pairs meet:
// - Colliders of the same rigid body never touch each other.
// - A pair with no rigid body on either side (two static colliders) never meets.
// - Otherwise (a body on at least one side, kinematic bodies included), a pair in which either
//   collider is a trigger sends trigger enter / stay / exit; a pair of two solid colliders sends
//   collision enter / stay / exit, and when at least one side has a non-kinematic body the
//   dynamic side is pushed out and loses its approaching velocity.
// - Enter comes on the first physics step of overlap, stay on each later step, exit on the first
//   step apart.
//
// Events go to the components of the collider's object and, when the attached body sits on
// another object, to that object's components too; each gets the OTHER collider.
//
// Ending a contact by taking a collider out:
// - Disabling a collider, or deactivating its object (or a parent), ends its contacts on the next
//   physics step with exit events, sent to every component that is still active and enabled on
//   either side (the collider's own components on a deactivated object hear nothing).
// - A collider that is destroyed before that step ends its contacts with no event to anyone: the
//   other side would be handed a collider that no longer exists.
// - Losing the rigid body that made a pair meet (the body is disabled or destroyed and neither
//   side has one any more) ends the pair with exit events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/physics/geometry.h"
#include "platform/reflect.h"

namespace gw {

class Rigidbody;
class PhysicsWorld;

// What a collision handler is told; about the OTHER collider.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  // The other side's velocity minus this side's, as they met (before push-out); a static or
  // kinematic side counts as still.
  Vec3 relativeVelocity;
  // Unit vector from the other collider towards this one: the way this one is pushed out.
  Vec3 normal;
  Vec3 point;  // where the boxes meet, in world space
};

class Collider : public Component {
 public:
  static void describe(ClassBuilder<Collider>& c);

  bool isTrigger() const { return isTrigger_; }
  // A pair that touches while the flag changes ends its old kind of contact and begins the new
  // one on the next step (a collision exit and a trigger enter, say), never a stay.
  void setTrigger(bool on);
  // The enabled body on this object or the nearest parent; nullptr when none.
  Rigidbody* attachedRigidbody() const;
  // The box in the object's local space.
  virtual Bounds localBounds() const = 0;
  // The box in world space now: centre, axes (rotation) and half extents (lossy scale applied).
  OrientedBox worldBox() const;

  bool inWorld() const { return worldSlot_ >= 0; }

  void onEnable() override;
  void onDisable() override;

 protected:
  // Checks scene data before the collider joins the world; throws SceneError on a fault.
  virtual void validate() {}
  // Tells the world that the shape or the trigger flag changed. Scene data is read when the
  // collider is enabled; later changes go through the setters, which call this.
  void changed();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  int32_t worldSlot_ = -1;
};

// Scene fields: "center" [0,0,0] and "size" [1,1,1], in the object's local space.
class BoxCollider : public Collider {
 public:
  static void describe(ClassBuilder<BoxCollider>& c);

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);
  Bounds localBounds() const override;

 private:
  Vec3 center_;
  Vec3 size_ = Vec3::one();
};

// The bounds of a primitive mesh, named by the "mesh" field (box, cube, cylinder, sphere, plane,
// capsule, quad; default "box"). "convex" is kept for scene data; the shape is the bounds either
// way. An unknown mesh name is a scene error when the collider is enabled; it then takes no part.
class MeshCollider : public Collider {
 public:
  static void describe(ClassBuilder<MeshCollider>& c);

  const std::string& mesh() const { return mesh_; }
  // Throws SceneError for a name that is not a primitive mesh.
  void setMesh(std::string_view name);
  bool convex() const { return convex_; }
  void setConvex(bool on) { convex_ = on; }
  Bounds localBounds() const override { return bounds_; }

 protected:
  void validate() override;

 private:
  std::string mesh_ = "box";
  bool convex_ = false;
  Bounds bounds_{{}, {0.5f, 0.5f, 0.5f}};
};

}  // namespace gw
