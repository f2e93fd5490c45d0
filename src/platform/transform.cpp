#include "platform/transform.h"

#include <algorithm>
#include <cstddef>

#include "platform/object.h"
#include "platform/reflect.h"

namespace gw {

void Transform::describe(ClassBuilder<Transform>& c) {
  c.doc("An object's local position, rotation and scale, read by a walkthrough's expect.");
  c.property("localPosition", &Transform::localPosition);
  c.property("localEulerAngles", &Transform::localEulerAngles);
  c.property("localScale", &Transform::localScale);
  c.property("position", &Transform::position);
  c.property("eulerAngles", &Transform::eulerAngles);
}

std::size_t Transform::childCount() const {
  return owner_->childCount();
}

Transform& Transform::child(std::size_t index) const {
  return owner_->child(index).transform();
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  owner_->setParent(parent ? &parent->gameObject() : nullptr, keepWorldPose);
}

// Parents with the identity pose are passed over: the arithmetic through them would give back
// every value it was given.

Vec3 Transform::position() const {
  const Transform* p = skipIdentity(parent_);
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = skipIdentity(parent_);
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  const Transform* p = skipIdentity(parent_);
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* p = skipIdentity(parent_);
  setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = skipIdentity(parent_);
  return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

WorldPose Transform::worldPose() const {
  // The parents that are not the identity, nearest first. A deeper tree than this is read the
  // slow way.
  constexpr std::size_t kMaxChain = 32;
  const Transform* chain[kMaxChain];
  std::size_t n = 0;
  for (const Transform* t = skipIdentity(parent_); t; t = skipIdentity(t->parent_)) {
    if (n == kMaxChain) return {position(), rotation(), lossyScale()};
    chain[n++] = t;
  }
  // Position nearest first; rotation and scale from the top down, in the order the single reads
  // combine them, so that each comes out the same to the bit.
  WorldPose w{localPosition_, localRotation_, localScale_};
  if (n == 0) return w;
  for (std::size_t i = 0; i < n; ++i) {
    const Transform& t = *chain[i];
    w.position = t.localPosition_ + t.localRotation_.rotate(scale(t.localScale_, w.position));
  }
  Quat r = chain[n - 1]->localRotation_;
  Vec3 s = chain[n - 1]->localScale_;
  for (std::size_t i = n - 1; i-- > 0;) {
    r = r * chain[i]->localRotation_;
    s = scale(s, chain[i]->localScale_);
  }
  w.rotation = r * localRotation_;
  w.scale = scale(s, localScale_);
  return w;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Through this transform's local pose, then each parent's in turn, nearest first.
  Vec3 p = local;
  for (const Transform* t = skipIdentity(this); t; t = skipIdentity(t->parent_))
    p = t->localPosition_ + t->localRotation_.rotate(scale(t->localScale_, p));
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* p = skipIdentity(parent_);
  Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  if (identity_) return inParent;
  Vec3 v = localRotation_.inverse().rotate(inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::endInLog() {
  log_->ended(logEntry_);
}

WriteLog::WriteLog() {
  // Room for a step's writes, so that noting one does not allocate.
  written_.reserve(64);
}

WriteLog::~WriteLog() {
  for (const Entry& e : entries_) {
    if (e.transform) e.transform->log_ = nullptr;
  }
}

uint32_t WriteLog::watch(const Transform& t) {
  if (t.log_ == this) return t.logEntry_;
  if (t.log_) return kNone;
  uint32_t e = free_;
  if (e != kNone) {
    free_ = entries_[e].nextFree;
  } else {
    e = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[e].transform = &t;
  entries_[e].nextFree = kNone;
  t.log_ = this;
  t.logEntry_ = e;
  return e;
}

void WriteLog::add(uint32_t e, uint32_t number) {
  std::vector<uint32_t>& numbers = entries_[e].numbers;
  if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
}

void WriteLog::remove(uint32_t e, uint32_t number) {
  std::vector<uint32_t>& numbers = entries_[e].numbers;
  auto it = std::find(numbers.begin(), numbers.end(), number);
  if (it == numbers.end()) return;
  *it = numbers.back();
  numbers.pop_back();
  if (numbers.empty()) release(e);
}

void WriteLog::ended(uint32_t e) {
  Entry& entry = entries_[e];
  entry.transform = nullptr;
  lost_.insert(lost_.end(), entry.numbers.begin(), entry.numbers.end());
}

void WriteLog::release(uint32_t e) {
  Entry& entry = entries_[e];
  if (entry.transform) entry.transform->log_ = nullptr;
  entry.transform = nullptr;
  entry.nextFree = free_;
  free_ = e;
}

}  // namespace gw
