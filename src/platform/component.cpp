#include "platform/component.h"

#include "platform/reflect.h"
#include "platform/sanitizer.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {
namespace {

constexpr bool kPooled = !kAddressSanitizer;

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // pooled sizes up to 1 KiB
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kLineBytes = 64;

// Free lists per size class, refilled by carving new slabs in allocation order. Slabs are kept
// for the life of the process.
struct ComponentPool {
  void* free[kClasses] = {};
  char* next[kClasses] = {};
  char* end[kClasses] = {};
};

ComponentPool& pool() {
  static ComponentPool* p = new ComponentPool;  // never destroyed: components may outlive statics
  return *p;
}

}  // namespace

void* Component::operator new(std::size_t size) {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (!kPooled || cls >= kClasses) return ::operator new(size);
  ComponentPool& p = pool();
  if (void* block = p.free[cls]) {
    p.free[cls] = *static_cast<void**>(block);
    return block;
  }
  std::size_t bytes = cls * kGranule;
  if (p.next[cls] == nullptr || p.next[cls] + bytes > p.end[cls]) {
    // Line-aligned slabs: a component of a line's size then fills one line, not two.
    p.next[cls] = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kLineBytes}));
    p.end[cls] = p.next[cls] + kSlabBytes;
  }
  void* block = p.next[cls];
  p.next[cls] += bytes;
  return block;
}

void Component::operator delete(void* block, std::size_t size) noexcept {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (!kPooled || cls >= kClasses) return ::operator delete(block);
  ComponentPool& p = pool();
  *static_cast<void**>(block) = p.free[cls];
  p.free[cls] = block;
}

Component::~Component() {
  HandleTable::release(handle_);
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
  enabled_ = on;
  object_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::startSequence(std::string_view name) {
  const SequenceDesc* d = class_->findSequence(name);
  if (!d) throw SceneError(class_->name + " has no sequence named \"" + std::string(name) + "\"");
  startSequence(d->make(*this));
}

void Component::stopAllSequences() {
  scene().sequencer().stopAll(*this);
}

void Component::invoke(std::string_view name, double seconds) {
  const Operation* op = class_->findOperation(name);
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
