// Transform: the pose of a scene object relative to its parent. Rotations are unit quaternions;
// Euler angles are degrees. World values are derived through the parents on each read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace gw {

class GameObject;
class WriteLog;
template <class T>
class ClassBuilder;

// Position, rotation and lossy scale in world space, as position(), rotation() and lossyScale()
// give them.
struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
};

class Transform {
 public:
  // Its pose as read-only properties, for script checks; scene files set the pose themselves.
  static void describe(ClassBuilder<Transform>& c);

  explicit Transform(GameObject& owner) : owner_(&owner) {}
  ~Transform() {
    if (log_) endInLog();
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  std::size_t childCount() const;
  Transform& child(std::size_t index) const;  // scene error when out of range
  // Moves under a new parent (nullptr: the scene's top level), keeping the world pose by default.
  void setParent(Transform* parent, bool keepWorldPose = true);

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    wrote();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    wrote();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    wrote();
  }
  // The whole local pose in one write, as a new object takes its described pose; the rotation
  // is kept as given, so it must be a unit quaternion (Quat::euler makes one).
  void setLocalPose(Vec3 position, Quat rotation, Vec3 scale) {
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    wrote();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Quat::euler(degrees);
    wrote();
  }

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  Vec3 lossyScale() const;
  // The three at once, from one walk up the parents.
  WorldPose worldPose() const;

  // Incremental rotation about the object's own axes, Euler angles in degrees.
  void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
  void rotate(Vec3 axis, float degrees) {
    setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
  }
  // Moves by a world-space offset.
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  Vec3 forward() const { return rotation().rotate(Vec3::forward()); }
  Vec3 right() const { return rotation().rotate(Vec3::right()); }
  Vec3 up() const { return rotation().rotate(Vec3::up()); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse().rotate(world); }

  // When its local pose was last set, on a clock that every transform's writes advance: a reader
  // that noted writeClock() knows a pose unchanged since if neither it nor a parent's is later.
  uint64_t lastWrite() const { return lastWrite_; }
  static uint64_t writeClock() { return writeClock_; }
  // Whether its world pose may have changed since writeClock() read `clock`: its own local pose
  // or a parent's was written, or it moved to another parent.
  bool writtenSince(uint64_t clock) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->lastWrite_ > clock) return true;
    }
    return false;
  }
  // Its local pose is the identity (no offset, turn or scale): passing through it changes nothing,
  // so walks up the parents skip it (scene folders, level roots).
  bool identity() const { return identity_; }
  // The nearest of t and its parents that is not the identity; nullptr when none.
  static const Transform* skipIdentity(const Transform* t) {
    while (t && t->identity_)
      t = t->parent_;
    return t;
  }

 private:
  friend class GameObject;
  friend class WriteLog;
  // A new parent is a new frame for the local pose: counted as a write.
  void parentChanged();
  void endInLog();
  void wrote() {
    parentChanged();
    identity_ = localPosition_ == Vec3{} && localRotation_ == Quat{} && localScale_ == Vec3::one();
  }

  GameObject* owner_;
  // Kept by the owner as it moves in the tree (nullptr at the top level): world values and the
  // physics step walk up the parents on every read.
  Transform* parent_ = nullptr;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  uint64_t lastWrite_ = 0;
  bool identity_ = true;
  // The log that notes its writes, and its entry there; kept by that log.
  mutable WriteLog* log_ = nullptr;
  mutable uint32_t logEntry_ = 0;
  static inline uint64_t writeClock_ = 0;  // scene objects live on the main thread only
};

// Which of a set of watched transforms were written (a local pose set, or a move to another
// parent) since the last look, so that a reader of many poses visits only those. Each entry holds
// numbers of the reader's own (physics: the colliders whose pose goes through that transform). A
// transform is watched by one log at a time; the log and its transforms may end in either order.
class WriteLog {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  WriteLog();
  ~WriteLog();
  WriteLog(const WriteLog&) = delete;
  WriteLog& operator=(const WriteLog&) = delete;

  // t's entry, made when it has none; kNone when another log watches t.
  uint32_t watch(const Transform& t);
  // An entry with no numbers left stops watching its transform and is freed.
  void add(uint32_t entry, uint32_t number);
  void remove(uint32_t entry, uint32_t number);

  // Calls f(number) for the entries written since the last call (a number may come more than
  // once), then forgets those writes.
  template <class F>
  void takeWritten(F&& f) {
    for (uint32_t e : written_) {
      entries_[e].written = false;
      for (uint32_t n : entries_[e].numbers)
        f(n);
    }
    written_.clear();
  }
  // Calls f(number) for the numbers of entries whose transform has ended since the last call:
  // their reader must find its transforms again.
  template <class F>
  void takeLost(F&& f) {
    for (uint32_t n : lost_)
      f(n);
    lost_.clear();
  }

 private:
  friend class Transform;
  struct Entry {
    const Transform* transform = nullptr;  // null once it has ended, or while the entry is free
    bool written = false;
    std::vector<uint32_t> numbers;
    uint32_t nextFree = kNone;
  };
  void wrote(uint32_t e) {
    Entry& entry = entries_[e];
    if (entry.written) return;
    entry.written = true;
    written_.push_back(e);
  }
  void ended(uint32_t e);
  void release(uint32_t e);

  std::vector<Entry> entries_;
  uint32_t free_ = kNone;
  std::vector<uint32_t> written_;
  std::vector<uint32_t> lost_;
};

inline void Transform::parentChanged() {
  lastWrite_ = ++writeClock_;
  if (log_) log_->wrote(logEntry_);
}

}  // namespace gw
