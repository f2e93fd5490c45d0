/*
 * Gives components their pooled storage and passes their requests on: enabling and delayed calls
 * to the scene, sequences to the sequencer. Sequences and operations are found by name in the
 * class description, and an unknown name throws a SceneError.
 */
#include "platform/component.h"

#include "platform/block_pool.h"
#include "platform/internal/sequencer.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {

void* Component::operator new(std::size_t size) {
  return poolAllocate(size);
}

void Component::operator delete(void* block, std::size_t size) noexcept {
  poolRelease(block, size);
}

Component::~Component() {
  // A destroyed component gave its handle back when it was torn down.
  if (!destroyed_) HandleTable::release(handle_);
}

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
const std::string& Component::className() const {
  return class_->name;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Written before the scene is told, so code it runs in answer already sees the new state.
  enabled_ = on;
  object_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  // destroyed_ is tested before object_ is followed, so a destroyed component answers without
  // touching its object.
  return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::startSequence(std::string_view name) {
  const SequenceDesc* d = class_->findSequence(name);
  if (!d) throw SceneError(class_->name + " has no sequence named \"" + std::string(name) + "\"");
  startSequence(d->make(*this));
}

void Component::stopAllSequences() {
  sequencer_->stopAll(*this);
}

void Component::invoke(std::string_view name, double seconds) {
  const Operation* op = class_->findOperation(name);
  // An operation that takes an argument is refused like an unknown one, at the call and not when
  // it falls due.
  if (!op || op->arg != ArgKind::None) {
    throw SceneError(class_->name + " has no operation named \"" + std::string(name) +
                     "\" without arguments");
  }
  scene().invoke(*this, *op, seconds);
}

void Component::cancelInvokes() {
  scene().cancelInvokes(*this);
}

}  // namespace gw
