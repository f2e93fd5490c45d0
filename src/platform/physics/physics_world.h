// PhysicsWorld: the per-scene physics, created with scene.system<PhysicsWorld>(). Each physics
// step (after the components' fixedUpdate) it
//   1. places bodies that were given movePosition / moveRotation, then integrates the
//      non-kinematic ones: gravity, forces, drag (v := v x max(0, 1 - drag x dt)), position;
//      rotation by angular velocity (with angular drag) unless frozen;
//   2. reads the world box of every collider whose transform or a parent's was written since the
//      last step (a log of the writes names them) or whose shape, trigger flag or body changed;
//      only those whose pose or shape differs are refitted and looked up again;
//   3. keeps bodies with gravity above the flat ground at y = 0 (their lowest solid collider
//      point; vertical velocity stops on landing), then moves the refitted boxes in the broad
//      phase tree;
//   4. finds the overlapping pairs (the colliders that moved look up their neighbours in the
//      tree, kept while the tree is unchanged; the still pairs are carried over) and tests them
//      exactly as oriented boxes;
//   5. pushes dynamic bodies out of solid colliders along the axis of least penetration and
//      removes the approaching part of their velocity;
//   6. sends the trigger and collision events of the step (see collider.h for who meets whom),
//      exits first, as arrays collected after detection, so handlers may enable, disable, move
//      or destroy colliders and bodies freely.
// Nothing is allocated per step once the buffers have grown to the scene's needs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/handle.h"
#include "platform/physics/dynamic_tree.h"
#include "platform/physics/geometry.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace gw {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;  // where the ray (the ball's centre) stops
  Vec3 normal;
  float distance = 0;
};

// What a ray passes through, and how thick it is.
struct RayQuery {
  // The ray sweeps a ball of this radius: each box is grown by it along its own axes, a little
  // more than the ball reaches at the box's edges and corners.
  float radius = 0;
  bool hitTriggers = false;
  // The colliders of this object and of everything below it are passed through.
  const GameObject* ignore = nullptr;
  // Colliders that hold the ray's start (grown by the radius) are passed through.
  bool passStartInside = false;
};

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr Vec3 kGravity{0, -9.81f, 0};
  static constexpr float kGroundHeight = 0;

  PhysicsWorld();

  void physicsStep(Scene& scene, double dt) override;

  // The closest collider the ray meets within maxDistance, as the last step placed the colliders.
  // Triggers are passed through unless the query asks for them.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const RayQuery& query = {}) const;

  // The pairs in contact after the last step, in a stable order; f(Collider& a, Collider& b,
  // bool trigger).
  template <class F>
  void forEachContact(F&& f) const {
    for (const Contact& c : contacts_) {
      const Slot& a = slots_[c.a];
      const Slot& b = slots_[c.b];
      if (a.state == SlotState::Live && b.state == SlotState::Live)
        f(*a.collider, *b.collider, c.trigger);
    }
  }
  std::size_t colliderCount() const { return liveColliders_; }
  std::size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    uint64_t chain = 0;  // a fingerprint of the parents
    bool operator==(const Pose&) const = default;
  };

  // What every step reads for every collider, kept apart and small: most colliders are still,
  // and telling so must not touch the rest of their state.
  struct Watch {
    const Transform* transform = nullptr;  // null unless the slot is live
    uint64_t seen = 0;                     // Transform::writeClock() when the pose was last read
    bool dirty = true;  // shape, trigger flag or body changed since the last step
    // A collider below its body's object keeps its pose through the parents below the body:
    // physics moves the body each step, the parts below it (an arm, a bucket) seldom, so the walk
    // up starts again from there, with the same arithmetic in the same order.
    bool belowBodyKnown = false;
    const Transform* body = nullptr;  // the body's transform; null when on it or without one
    Pose pose;
    Pose belowBody;
    // The write log's entries of its transform and every parent, found for the parents with
    // fingerprint `chained`; again when a parent ends (another may take its place unnoticed).
    std::vector<uint32_t> entries;
    uint64_t chained = 0;
    bool rechain = true;
    bool queued = false;     // in this step's visits
    bool unwatched = false;  // a transform of it is another log's: looked at every step
  };

  enum class SlotState : uint8_t { Free, Live, Removed };

  // The leaves near a moving collider: those whose fat boxes meet its own fat box grown by the
  // contact slop, a superset of those its box can touch while its fat box holds it. Kept until
  // the tree changes, so a body that moves inside its fat box skips the tree walk.
  struct Near {
    std::vector<uint32_t> slots;
    uint64_t treeEdits = UINT64_MAX;  // the tree's edits() when found
  };

  struct Slot {
    Collider* collider = nullptr;
    Handle handle;              // the collider's, to tell whether it still exists
    Handle bodyObject;          // the object of the attached body, for events
    Rigidbody* body = nullptr;  // valid for live slots while a step runs
    int32_t proxy = DynamicTree::kNone;
    SlotState state = SlotState::Free;
    bool placed = false;  // has a finite box in the tree
    bool trigger = false;
    bool faulty = false;     // a non-finite box was reported; left out until it changes
    bool axesKnown = false;  // box.axes are those of the rotation in the watch's pose
    uint64_t movedStep = 0;  // the step in which its box last changed
    Vec3 displacement;       // of its box in that step, for the tree's prediction
    OrientedBox box;
    Aabb aabb;
    int32_t nextFree = -1;
  };

  struct BodyState {
    Rigidbody* body = nullptr;
    Vec3 pushed;            // push-out applied so far this step
    float lowest = 0;       // lowest solid collider point this step
    float lift = 0;         // how far the ground raised it this step
    bool hasSolid = false;  // a solid collider of it moved this step
    bool moved = false;     // integration or placing moved it this step
  };

  struct Contact {
    uint64_t key = 0;  // (a << 32) | b with a < b
    uint32_t a = 0, b = 0;
    bool trigger = false;
    bool fresh = false;     // tested this step (not carried over)
    Penetration hit{};      // from a towards b
    Vec3 relativeVelocity;  // b's velocity minus a's
    // The objects of the bodies the pair met with: an exit still reaches them after a body left.
    Handle bodyObjectA, bodyObjectB;
  };

  enum class EventKind : uint8_t { Enter, Stay, Exit };

  struct Event {
    EventKind kind;
    bool trigger;
    Handle colliderA, colliderB;
    Handle bodyObjectA, bodyObjectB;
    Vec3 normal;  // from a towards b
    Vec3 point;
    Vec3 relativeVelocity;  // b's minus a's
  };

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(const Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);

  void integrate(float dt);
  void resolveChangedBodies();
  void resolveBody(uint32_t slot);
  void updateColliders();
  // Visits the slot in this step's updateColliders.
  void enqueue(uint32_t slot);
  void markDirty(uint32_t slot) {
    watch_[slot].dirty = true;
    enqueue(slot);
  }
  // Notes the slot with its transform and parents in the write log.
  void chain(uint32_t slot, uint64_t key);
  void unchain(uint32_t slot);
  // p carried through `from` and its parents, nearest first, up to `until` (not included).
  static Pose throughParents(Pose p, const Transform* from, const Transform* until = nullptr);
  // The collider's world pose now; belowStill: nothing below its body was written since `seen`.
  static Pose currentPose(Watch& w, bool belowStill);
  void refit(uint32_t slot, const Pose& pose);
  // Moves the boxes refitted this step in the broad phase tree, once each, ground lift included.
  void placeInTree();
  bool moved(const Slot& s) const { return s.movedStep == step_; }
  void keepAboveGround();
  void findContacts();
  bool meets(const Slot& a, const Slot& b) const;
  void testPair(uint32_t a, uint32_t b);
  void pushOut();
  void collectEvents();
  void releaseRemoved();
  void deliver(Scene& scene, const std::vector<Event>& events) const;
  Vec3 dynamicVelocity(const Slot& s) const;

  WriteLog log_;
  std::vector<uint32_t> visits_;     // the slots updateColliders looks at
  std::vector<uint32_t> unwatched_;  // slots looked at every step
  std::vector<Watch> watch_;         // by slot
  std::vector<Near> near_;           // by slot
  std::vector<Slot> slots_;
  int32_t freeSlot_ = -1;
  uint64_t step_ = 0;
  std::size_t liveColliders_ = 0;
  std::vector<uint32_t> removed_;  // slots whose contacts end on the next step
  std::vector<BodyState> bodies_;
  std::vector<Handle> changedBodyObjects_;
  DynamicTree tree_;
  std::vector<uint32_t> moved_;
  std::vector<Contact> contacts_;  // after the last step, sorted by key
  std::vector<Contact> carried_;
  std::vector<Contact> found_;
  std::vector<Contact> next_;
  std::vector<Event> exits_;
  std::vector<Event> events_;
};

}  // namespace gw
