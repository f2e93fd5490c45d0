/*
 * Steps rigid bodies and box colliders, finds their contacts and answers ray queries. The arrays
 * slots_, watch_ and near_ share one index, the slot number a collider holds while registered.
 * Joining, leaving or changing a collider or body mostly queues work, which the next step takes
 * up. Within a step, updateColliders fills moved_ with the refitted slots, and the ground lift,
 * the tree and the pair search work from that list. The new contacts gather in next_ and are
 * compared with the last step's contacts_ to yield events, which go out once all detection is
 * done.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gw {
namespace {

bool finite(const Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// The smaller slot must come first, so that a pair has one key whichever side found it. Sorting by
// key orders by a, then b. The cast comes before the shift because shifting a 32-bit value by 32
// is undefined.
uint64_t pairKey(uint32_t a, uint32_t b) {
  return (uint64_t(a) << 32) | b;
}

bool byKey(const auto& x, const auto& y) {
  return x.key < y.key;
}

// Whether obj is root or lies below it.
bool isBelow(const GameObject& obj, const GameObject& root) {
  for (const GameObject* o = &obj; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}

// Room for the neighbours of a moving collider, which few exceed.
constexpr std::size_t kNearReserve = 16;

// Folds a parent into the fingerprint of a chain of parents.
constexpr uint64_t kChainFactor = 0x9E3779B97F4A7C15ull;

// The casts check no type, so h must come from a collider. The result can be null, which deliver
// tests for.
Collider* liveCollider(Handle h) {
  return static_cast<Collider*>(static_cast<Component*>(HandleTable::get(h)));
}

template <class F>
void forEachInSubtree(GameObject& o, F& f) {
  f(o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    forEachInSubtree(*o.children()[i], f);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  // Starting capacities, not limits. Slots move in memory when slots_ outgrows its room, so hold
  // no reference to one across addCollider.
  slots_.reserve(256);
  bodies_.reserve(64);
  moved_.reserve(256);
  visits_.reserve(256);
  contacts_.reserve(256);
  carried_.reserve(256);
  found_.reserve(256);
  next_.reserve(256);
  exits_.reserve(64);
  events_.reserve(256);
}

// --- Registration ---------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_) return;
  uint32_t id;
  // Released slots form a list through nextFree, headed by freeSlot_, with -1 as its end. If slots
  // 3 and then 7 were released, 7 is handed out first, then 3.
  if (freeSlot_ >= 0) {
    id = static_cast<uint32_t>(freeSlot_);
    freeSlot_ = slots_[id].nextFree;
  } else {
    id = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    watch_.emplace_back();
    near_.emplace_back();
  }
  Slot& s = slots_[id];
  s = Slot{};
  s.collider = &c;
  s.handle = c.handle();
  s.state = SlotState::Live;
  watch_[id] = Watch{};
  watch_[id].transform = &c.transform();
  // A reused slot still has its former owner's neighbours; a count the tree does not have forces a
  // fresh look-up.
  near_[id].treeEdits = UINT64_MAX;
  near_[id].slots.reserve(kNearReserve);  // now, as the collider joins, not when it first moves
  c.world_ = this;
  c.worldSlot_ = static_cast<int32_t>(id);
  // Needs the slot's collider and the watch's transform, both set above. It also marks the slot
  // dirty, so the queued visit refits it whatever its pose.
  resolveBody(id);
  enqueue(id);
  ++liveColliders_;
}

// c must be registered here: its slot number is used as an index unchecked. The slot keeps its
// collider pointer after this, so readers must test for Live before following it.
void PhysicsWorld::removeCollider(Collider& c) {
  auto id = static_cast<uint32_t>(c.worldSlot_);
  Slot& s = slots_[id];
  if (s.proxy != DynamicTree::kNone) tree_.remove(s.proxy);
  s.proxy = DynamicTree::kNone;
  s.placed = false;
  // The slot keeps its number until the next step has ended its contacts.
  s.state = SlotState::Removed;
  unchain(id);
  // The slot may still be waiting in visits_; the null transform makes updateColliders pass over
  // it.
  watch_[id].transform = nullptr;
  removed_.push_back(id);
  c.world_ = nullptr;
  c.worldSlot_ = -1;
  --liveColliders_;
}

void PhysicsWorld::colliderChanged(const Collider& c) {
  markDirty(static_cast<uint32_t>(c.worldSlot_));
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.world_) return;
  b.world_ = this;
  b.worldIndex_ = static_cast<int32_t>(bodies_.size());
  BodyState bs;
  bs.body = &b;
  bodies_.push_back(bs);
  // The colliders learn of the body in the next step's resolveChangedBodies. A handle is queued,
  // as the object may be gone by then.
  changedBodyObjects_.push_back(b.gameObject().handle());
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  auto i = static_cast<std::size_t>(b.worldIndex_);
  // The last body fills the gap: removing A from A, B, C leaves C, B, with C's index now 0. When b
  // is itself the last, it is written onto itself, so its own index must be cleared after this,
  // not before.
  bodies_[i] = bodies_.back();
  bodies_[i].body->worldIndex_ = static_cast<int32_t>(i);
  bodies_.pop_back();
  b.world_ = nullptr;
  b.worldIndex_ = -1;
  changedBodyObjects_.push_back(b.gameObject().handle());
}

void PhysicsWorld::resolveBody(uint32_t slot) {
  Slot& s = slots_[slot];
  Rigidbody* b = s.collider->attachedRigidbody();
  s.body = b;
  s.bodyObject = b ? b->gameObject().handle() : Handle{};
  Watch& w = watch_[slot];
  w.dirty = true;
  w.body = b && &b->transform() != w.transform ? &b->transform() : nullptr;
  // The kept pose was measured up to the former body and means nothing for another.
  w.belowBodyKnown = false;
}

void PhysicsWorld::resolveChangedBodies() {
  // Only colliders under an object whose body came or went can have a new body.
  auto visit = [this](GameObject& o) {
    for (const auto& comp : o.components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      // Passes over colliders that are not registered, or are registered with another world.
      if (!c || c->world_ != this) continue;
      resolveBody(static_cast<uint32_t>(c->worldSlot_));
      enqueue(static_cast<uint32_t>(c->worldSlot_));
    }
  };
  for (Handle h : changedBodyObjects_) {
    if (auto* o = static_cast<GameObject*>(HandleTable::get(h))) forEachInSubtree(*o, visit);
  }
  changedBodyObjects_.clear();
}

void PhysicsWorld::releaseRemoved() {
  // Runs after collectEvents, which reads the handles of removed slots, and after the swap of
  // contact lists. Reusing a number earlier would let a new collider inherit the old one's pairs.
  for (uint32_t id : removed_) {
    Slot& s = slots_[id];
    s = Slot{};
    s.nextFree = freeSlot_;
    freeSlot_ = static_cast<int32_t>(id);
  }
  removed_.clear();
}

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(Scene& scene, double dt) {
  // No game code runs until delivery: detection sees one consistent world.
  integrate(static_cast<float>(dt));
  // Before anything reads a slot's body pointer, since a body removed since the last step may
  // still be named there.
  resolveChangedBodies();
  updateColliders();
  keepAboveGround();
  placeInTree();
  tree_.rebuildIfGrown();
  findContacts();
  pushOut();
  collectEvents();
  // Handlers that walk the contacts during delivery thus see this step's pairs, not the last
  // one's.
  std::swap(contacts_, next_);
  releaseRemoved();
  deliver(scene, exits_);
  deliver(scene, events_);
}

void PhysicsWorld::integrate(float dt) {
  for (BodyState& bs : bodies_) {
    Rigidbody& b = *bs.body;
    bs.pushed = {};
    bs.lowest = std::numeric_limits<float>::max();
    bs.lift = 0;
    bs.hasSolid = false;
    bs.moved = b.placePosition_ || b.placeRotation_;
    Transform& t = b.transform();
    if (b.placePosition_) t.setPosition(*b.placePosition_);
    if (b.placeRotation_) t.setRotation(*b.placeRotation_);
    b.placePosition_.reset();
    b.placeRotation_.reset();
    // A kinematic body drops its gathered force, which would otherwise act all at once when it
    // turns dynamic. Its velocity is left alone and does not move it.
    if (b.isKinematic_) {
      b.force_ = {};
      continue;
    }
    Vec3 v = b.velocity_;
    if (b.useGravity_) v += kGravity * dt;
    v += b.force_ * (dt / b.mass_);
    b.force_ = {};
    // The clamp keeps strong drag from reversing the motion: drag 60 with dt 0.02 gives 1 - 1.2,
    // taken as 0.
    v *= std::max(0.f, 1.f - b.drag_ * dt);
    b.velocity_ = v;
    // Position uses the velocity just updated: from rest with dt 0.02 and no drag, gravity gives
    // -0.1962 and a drop of 0.003924. A body at rest is not written, so its colliders need no
    // visit on its account.
    if (v != Vec3::zero()) {
      t.setPosition(t.position() + v * dt);
      bs.moved = true;
    }
    if (!b.freezeRotation_) {
      Vec3 w = b.angularVelocity_ * std::max(0.f, 1.f - b.angularDrag_ * dt);
      b.angularVelocity_ = w;
      float speed = w.length();
      // The turn is applied on the left, about an axis in the outer frame. bs.moved stays as it
      // was: it matters for bodies judged by their origin, which a turn leaves in place.
      if (speed > 0) t.setRotation(Quat::angleAxis(speed * dt, w / speed) * t.rotation());
    }
  }
}

void PhysicsWorld::enqueue(uint32_t slot) {
  Watch& w = watch_[slot];
  if (w.queued) return;
  w.queued = true;
  visits_.push_back(slot);
}

void PhysicsWorld::chain(uint32_t slot, uint64_t key) {
  // Drops the old entries first, or the slot would be noted twice. It also sets rechain, so the
  // flag is cleared after this call.
  unchain(slot);
  Watch& w = watch_[slot];
  w.chained = key;
  w.rechain = false;
  for (const Transform* t = w.transform; t; t = t->parent()) {
    const uint32_t e = log_.watch(*t);
    if (e == WriteLog::kNone) {
      w.unwatched = true;
      continue;
    }
    log_.add(e, slot);
    w.entries.push_back(e);
  }
  // After the loop, so that a slot with several unwatched transforms is listed once.
  if (w.unwatched) unwatched_.push_back(slot);
}

void PhysicsWorld::unchain(uint32_t slot) {
  Watch& w = watch_[slot];
  for (uint32_t e : w.entries)
    log_.remove(e, slot);
  w.entries.clear();
  if (w.unwatched) std::erase(unwatched_, slot);
  w.unwatched = false;
  w.rechain = true;
}

void PhysicsWorld::updateColliders() {
  // Counting starts at 1, so a new slot, whose movedStep is 0, does not pass for moved.
  ++step_;
  moved_.clear();
  // Read before the poses. keepAboveGround and pushOut write transforms later in the step, and the
  // next step has to notice those writes.
  const uint64_t now = Transform::writeClock();
  // Only colliders under a transform written since the last step can have moved; the rest are
  // not looked at. They are visited in slot order, as a scan of every slot would meet them.
  auto visit = [this](uint32_t slot) { enqueue(slot); };
  // A lost entry means the log no longer covers the whole chain, so the slot is noted again even
  // if its pose proves equal.
  log_.takeLost([this](uint32_t slot) {
    watch_[slot].rechain = true;
    enqueue(slot);
  });
  log_.takeWritten(visit);
  for (uint32_t slot : unwatched_)
    enqueue(slot);
  std::sort(visits_.begin(), visits_.end());
  for (uint32_t i : visits_) {
    Watch& w = watch_[i];
    w.queued = false;
    if (!w.transform) continue;
    // Most colliders are still: no pose up the parents was written since the last read (a move
    // to another parent is a write too), which the walk tells without the pose's arithmetic.
    const Transform* a = w.transform;
    // Looks for a write below the body first, then from the body up. Take a collider under an arm
    // under a body: if only the body was written, this stops at the body with belowStill true and
    // the kept lower part serves again. If the arm was written, it stops there and the lower part
    // is worked out anew.
    while (a && a != w.body && a->lastWrite() <= w.seen)
      a = a->parent();
    const bool belowStill = !a || a == w.body;
    if (a && a == w.body) {
      while (a && a->lastWrite() <= w.seen)
        a = a->parent();
    }
    if (!w.dirty && !a && !w.rechain) continue;
    w.seen = now;
    const Pose p = currentPose(w, belowStill);
    if (w.rechain || p.chain != w.chained) chain(i, p.chain);
    // A write that put the same values back ends here. The comparison includes the parents'
    // fingerprint, so a move to another parent refits even when the numbers agree.
    if (!w.dirty && p == w.pose) continue;
    refit(i, p);
  }
  visits_.clear();
}

PhysicsWorld::Pose PhysicsWorld::currentPose(Watch& w, bool belowStill) {
  const Transform& t = *w.transform;
  const Pose local{t.localPosition(), t.localRotation(), t.localScale()};
  bool bodyAbove = false;
  for (const Transform* a = t.parent(); a && !bodyAbove; a = a->parent())
    bodyAbove = a == w.body;
  // The collider may have been moved out from under the body it was resolved with. Walking up to
  // that body would then run past the topmost parent, so the whole chain is taken instead.
  if (!bodyAbove) {
    w.belowBodyKnown = false;
    return throughParents(local, t.parent());
  }
  if (!w.belowBodyKnown || !belowStill) {
    w.belowBody = throughParents(local, t.parent(), w.body);
    w.belowBodyKnown = true;
  }
  return throughParents(w.belowBody, w.body);
}

PhysicsWorld::Pose PhysicsWorld::throughParents(Pose p, const Transform* from,
                                                const Transform* until) {
  // With the fingerprint of the parents passed.
  for (const Transform* a = from; a != until; a = a->parent()) {
    // The multiplication makes the order of parents count, and unsigned overflow simply wraps. It
    // comes before the identity test so that a parent that changes no value still changes the
    // fingerprint.
    p.chain = p.chain * kChainFactor + reinterpret_cast<uintptr_t>(a);
    if (a->identity()) continue;  // it would give every value back
    // Scale, then rotate, then shift: with a parent at (10, 0, 0), unrotated and scaled by 2, the
    // point (1, 0, 0) lands at (12, 0, 0).
    p.position = a->localPosition() + a->localRotation().rotate(scale(a->localScale(), p.position));
    p.rotation = a->localRotation() * p.rotation;
    p.scale = scale(a->localScale(), p.scale);
  }
  return p;
}

void PhysicsWorld::refit(uint32_t id, const Pose& p) {
  Watch& w = watch_[id];
  Slot& s = slots_[id];
  // New parents can mean another body. This sets dirty, so it must come before the flag is cleared
  // below.
  if (p.chain != w.pose.chain) resolveBody(id);
  // Measured from the origin on a first fit, which does no harm: placeInTree inserts such a box
  // without using it.
  s.displacement = p.position - w.pose.position;
  // A box that moved without turning keeps its axes.
  s.box = OrientedBox::placeAgain(s.axesKnown ? &s.box : nullptr, w.pose.rotation,
                                  s.collider->localBounds(), p.position, p.rotation, p.scale);
  s.axesKnown = true;
  // Stored only now, as the displacement and placeAgain need the former pose.
  w.pose = p;
  w.dirty = false;
  s.trigger = s.collider->isTrigger();
  s.aabb = s.box.aabb();
  if (!finite(s.aabb)) {
    if (!s.faulty) {
      Log::sceneError(s.collider->className() + " on " + s.collider->gameObject().path() +
                      ": its world box is not finite; it takes no part in contacts");
    }
    // Keeps the error to one report until the box is finite again. With placed false, findContacts
    // drops the pairs it was in, and they end with exits.
    s.faulty = true;
    s.placed = false;
    if (s.proxy != DynamicTree::kNone) tree_.remove(s.proxy);
    s.proxy = DynamicTree::kNone;
    return;
  }
  s.faulty = false;
  s.movedStep = step_;
  moved_.push_back(id);
}

void PhysicsWorld::placeInTree() {
  for (uint32_t id : moved_) {
    Slot& s = slots_[id];
    if (s.placed) {
      tree_.move(s.proxy, s.aabb, s.displacement);
    } else {
      // The leaf carries the slot number, which queries and rays get back.
      s.proxy = tree_.insert(s.aabb, id);
      s.placed = true;
    }
  }
}

void PhysicsWorld::keepAboveGround() {
  auto falls = [](const Rigidbody* b) { return b && b->useGravity_ && !b->isKinematic_; };
  bool any = false;
  for (const BodyState& bs : bodies_)
    any = any || falls(bs.body);
  if (!any) return;
  // A falling body moved this step (or is unchanged and was lifted before), so the colliders
  // that moved are the ones to look at.
  for (uint32_t id : moved_) {
    const Slot& s = slots_[id];
    if (s.trigger || !falls(s.body)) continue;
    BodyState& bs = bodies_[static_cast<std::size_t>(s.body->worldIndex_)];
    bs.lowest = std::min(bs.lowest, s.aabb.min.y);
    bs.hasSolid = true;
  }
  bool lifted = false;
  for (BodyState& bs : bodies_) {
    Rigidbody& b = *bs.body;
    if (!falls(&b)) continue;
    Transform& t = b.transform();
    // A body without solid colliders rests on its origin; one whose colliders did not move
    // is where the last step left it.
    if (!bs.hasSolid && !bs.moved) continue;
    float lowest = bs.hasSolid ? bs.lowest : t.position().y;
    if (lowest >= kGroundHeight) continue;
    // A box of half height 0.5 centred at y = 0.2 has its lowest point at -0.3, so the body rises
    // by 0.3 and the centre comes to 0.5.
    bs.lift = kGroundHeight - lowest;
    t.setPosition(t.position() + Vec3{0, bs.lift, 0});
    if (b.velocity_.y < 0) b.velocity_.y = 0;
    lifted = true;
  }
  if (!lifted) return;
  // The lifted bodies' colliders rise with them, for this step's contacts.
  for (uint32_t id : moved_) {
    Slot& s = slots_[id];
    if (!falls(s.body)) continue;
    float lift = bodies_[static_cast<std::size_t>(s.body->worldIndex_)].lift;
    if (lift == 0) continue;
    Vec3 up{0, lift, 0};
    // The kept pose rises as well, so that next step's read of the lifted transform can compare
    // equal and spare a refit.
    watch_[id].pose.position += up;
    s.box.center += up;
    s.aabb = {s.aabb.min + up, s.aabb.max + up};
    s.displacement += up;
  }
}

// Two colliders without bodies never meet, nor do two of the same body. A kinematic body counts as
// a body here.
bool PhysicsWorld::meets(const Slot& a, const Slot& b) const {
  if (!a.body && !b.body) return false;
  return a.body != b.body;
}

Vec3 PhysicsWorld::dynamicVelocity(const Slot& s) const {
  return s.body && !s.body->isKinematic_ ? s.body->velocity_ : Vec3{};
}

void PhysicsWorld::testPair(uint32_t a, uint32_t b) {
  const Slot& sa = slots_[a];
  const Slot& sb = slots_[b];
  auto hit = penetration(sa.box, sb.box);
  if (!hit) return;
  Contact c;
  c.key = pairKey(a, b);
  c.a = a;
  c.b = b;
  c.trigger = sa.trigger || sb.trigger;
  c.fresh = true;
  c.hit = *hit;
  // Taken before pushOut changes the velocities, so handlers learn how fast the two met.
  c.relativeVelocity = dynamicVelocity(sb) - dynamicVelocity(sa);
  c.bodyObjectA = sa.bodyObject;
  c.bodyObjectB = sb.bodyObject;
  found_.push_back(c);
}

void PhysicsWorld::findContacts() {
  carried_.clear();
  found_.clear();
  next_.clear();
  // Pairs where neither side changed keep their state without a test.
  for (const Contact& c : contacts_) {
    const Slot& a = slots_[c.a];
    const Slot& b = slots_[c.b];
    if (a.state != SlotState::Live || b.state != SlotState::Live || !a.placed || !b.placed)
      continue;
    // A pair with a moved side is tested afresh below; if it no longer touches, it is missing from
    // next_ and becomes an exit.
    if (moved(a) || moved(b)) continue;
    Contact k = c;
    k.fresh = false;
    k.relativeVelocity = dynamicVelocity(b) - dynamicVelocity(a);
    carried_.push_back(k);
  }
  for (uint32_t m : moved_) {
    const Slot& s = slots_[m];
    Near& near = near_[m];
    if (near.treeEdits != tree_.edits()) {
      near.slots.clear();
      tree_.query(tree_.fatBox(s.proxy).grown(kContactSlop), [&](uint32_t o) {
        if (o != m) near.slots.push_back(o);
      });
      near.treeEdits = tree_.edits();
    }
    const Aabb reach = s.aabb.grown(kContactSlop);
    for (uint32_t o : near.slots) {
      const Slot& t = slots_[o];
      // If slots 3 and 8 both moved, 3 tests the pair and 8 skips it. If only 8 moved, 8 tests it,
      // and the pair is still stored as (3, 8).
      if (moved(t) && o < m) continue;  // that side's own look-up tests the pair
      if (!reach.overlaps(t.aabb) || !meets(s, t)) continue;
      testPair(std::min(m, o), std::max(m, o));
    }
  }
  // A moved slot can pair with a lower one, so found_ is not in key order by itself. carried_ is,
  // as a part of the sorted contacts_. No key is in both, since found pairs have a moved side and
  // carried ones do not.
  std::sort(found_.begin(), found_.end(), byKey<Contact, Contact>);
  std::merge(carried_.begin(), carried_.end(), found_.begin(), found_.end(),
             std::back_inserter(next_), byKey<Contact, Contact>);
}

void PhysicsWorld::pushOut() {
  for (const Contact& c : next_) {
    // Carried pairs were pushed apart when they were tested; a depth of 0 or less is mere touching
    // within the slop.
    if (c.trigger || !c.fresh || c.hit.depth <= 0) continue;
    const Slot& a = slots_[c.a];
    const Slot& b = slots_[c.b];
    Rigidbody* ba = a.body && !a.body->isKinematic_ ? a.body : nullptr;
    Rigidbody* bb = b.body && !b.body->isKinematic_ ? b.body : nullptr;
    // Inverse mass, with 0 for a side that cannot be pushed. Masses 1 and 3 give 1 and 1/3, so the
    // lighter takes 0.75 of the depth and the heavier 0.25.
    float wa = ba ? 1.f / ba->mass_ : 0.f;
    float wb = bb ? 1.f / bb->mass_ : 0.f;
    if (wa + wb <= 0) continue;
    const Vec3 n = c.hit.normal;
    // Each side takes its share of the depth, less what earlier contacts already moved it along
    // this normal, so a box on two touching blocks is lifted once.
    auto push = [&](Rigidbody* body, Vec3 away, float share) {
      if (!body) return;
      BodyState& bs = bodies_[static_cast<std::size_t>(body->worldIndex_)];
      // With two blocks that both report depth 0.1 along the same normal, the first moves the body
      // by 0.1 and the second finds nothing left to do.
      float move = c.hit.depth * share - dot(bs.pushed, away);
      if (move <= 0) return;
      bs.pushed += away * move;
      Transform& t = body->transform();
      // Only the transform moves. The boxes stay as tested, also for rays, until the next step
      // reads this write.
      t.setPosition(t.position() + away * move);
    };
    push(ba, -n, wa / (wa + wb));
    push(bb, n, wb / (wa + wb));
    // Read anew rather than from the contact, since earlier contacts may have changed the
    // velocities. Negative means closing in.
    float approach = dot(dynamicVelocity(b) - dynamicVelocity(a), n);
    if (approach < 0) {
      // Brings the closing speed to zero without bounce: mass 2 closing at 3 on a fixed block
      // gives j = 6 and a change of 6 x 0.5 = 3. Motion along the face is untouched.
      float j = -approach / (wa + wb);
      if (ba) ba->velocity_ -= n * (j * wa);
      if (bb) bb->velocity_ += n * (j * wb);
    }
  }
}

void PhysicsWorld::collectEvents() {
  exits_.clear();
  events_.clear();
  auto record = [this](std::vector<Event>& out, EventKind kind, const Contact& c) {
    out.push_back(Event{kind, c.trigger, slots_[c.a].handle, slots_[c.b].handle, c.bodyObjectA,
                        c.bodyObjectB, c.hit.normal, c.hit.point, c.relativeVelocity});
  };
  std::size_t i = 0, j = 0;
  // Walks two lists sorted by key side by side: old keys 1, 4 and new keys 4, 6 give an exit for
  // 1, a stay for 4 and an enter for 6. Exits use the old contact's normal, point and body
  // objects.
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && contacts_[i].key < next_[j].key)) {
      record(exits_, EventKind::Exit, contacts_[i++]);
    } else if (i == contacts_.size() || next_[j].key < contacts_[i].key) {
      record(events_, EventKind::Enter, next_[j++]);
    } else {
      // A pair that turned from solid to trigger, or back, ends as the one kind and begins as the
      // other, so enters and exits balance for each kind.
      if (contacts_[i].trigger == next_[j].trigger) {
        record(events_, EventKind::Stay, next_[j]);
      } else {
        record(exits_, EventKind::Exit, contacts_[i]);
        record(events_, EventKind::Enter, next_[j]);
      }
      ++i;
      ++j;
    }
  }
}

// --- Delivery -------------------------------------------------------------------------------

void PhysicsWorld::deliver(Scene& scene, const std::vector<Event>& events) const {
  // Indexed by EventKind, so the names must keep the order Enter, Stay, Exit.
  static constexpr const char* kTriggerHook[] = {"onTriggerEnter", "onTriggerStay",
                                                 "onTriggerExit"};
  static constexpr const char* kCollisionHook[] = {"onCollisionEnter", "onCollisionStay",
                                                   "onCollisionExit"};
  // Index loop over a buffer that handlers cannot reach; each collider is looked up by handle,
  // since an earlier handler of the same step may have taken it out.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    Collider* a = liveCollider(e.colliderA);
    Collider* b = liveCollider(e.colliderB);
    if (!a || !b) continue;
    auto k = static_cast<std::size_t>(e.kind);
    auto tell = [&](Collider& self, Handle bodyObject, Collider& other, Vec3 normal, Vec3 relVel) {
      Collision collision{&other, &other.gameObject(), relVel, normal, e.point};
      auto hook = [&](Component& c) {
        if (e.trigger) {
          if (e.kind == EventKind::Enter) c.onTriggerEnter(other);
          if (e.kind == EventKind::Stay) c.onTriggerStay(other);
          if (e.kind == EventKind::Exit) c.onTriggerExit(other);
        } else {
          if (e.kind == EventKind::Enter) c.onCollisionEnter(collision);
          if (e.kind == EventKind::Stay) c.onCollisionStay(collision);
          if (e.kind == EventKind::Exit) c.onCollisionExit(collision);
        }
      };
      const char* where = e.trigger ? kTriggerHook[k] : kCollisionHook[k];
      GameObject& own = self.gameObject();
      scene.send(own, where, hook);
      auto* bodyOwner = static_cast<GameObject*>(HandleTable::get(bodyObject));
      // The body's object hears of it too, but not twice when the collider sits on that same
      // object.
      if (bodyOwner && bodyOwner != &own) scene.send(*bodyOwner, where, hook);
    };
    // Each side gets the normal pointing from the other towards itself, and the other's velocity
    // minus its own.
    tell(*a, e.bodyObjectA, *b, -e.normal, e.relativeVelocity);
    tell(*b, e.bodyObjectB, *a, e.normal, -e.relativeVelocity);
  }
}

// --- Queries --------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const RayQuery& query) const {
  float len = direction.length();
  // Written as negated comparisons so that NaN is refused as well.
  if (!(len > 1e-12f) || !(maxDistance >= 0) || !(query.radius >= 0)) return std::nullopt;
  Vec3 dir = direction / len;
  const Vec3 grow{query.radius, query.radius, query.radius};
  std::optional<RaycastHit> best;
  tree_.raycast(origin, dir, maxDistance, query.radius, [&](uint32_t id) {
    const Slot& s = slots_[id];
    // The value returned bounds the rest of the search: a hit shortens it, and a collider passed
    // through leaves it as it was.
    float reach = best ? best->distance : maxDistance;
    if (s.state != SlotState::Live || (s.trigger && !query.hitTriggers)) return reach;
    OrientedBox box = s.box;
    box.halfExtents += grow;
    auto h = gw::raycast(box, origin, dir, reach);
    if (!h || (query.passStartInside && h->distance == 0)) return reach;
    // Tested last, as it climbs the parents and is needed only for boxes the ray does hit.
    if (query.ignore && isBelow(s.collider->gameObject(), *query.ignore)) return reach;
    best = RaycastHit{s.collider, origin + dir * h->distance, h->normal, h->distance};
    return h->distance;
  });
  return best;
}

}  // namespace gw
