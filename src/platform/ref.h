// Ref<T>: a non-owning reference to a scene object, a transform, a component or an asset. It
// reads as absent once the target is destroyed or its scene unloaded. Dereferencing an absent
// reference raises a scene error that names the owning class, the field and the scene object.
#pragma once

#include <type_traits>

#include "platform/asset.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace gw {

[[noreturn]] void throwAbsentReference(const char* className, const char* field,
                                       const Component* owner, bool wasSet);
// As above, with the owner by handle: a reference copied out of its component (into a static,
// say) may outlive it, and then names no object.
[[noreturn]] void throwAbsentReference(const char* className, const char* field, Handle owner,
                                       bool wasSet);

template <class T>
class Ref {
 public:
  Ref() = default;
  // A static or local reference that names itself in its errors.
  Ref(const char* className, const char* field) : class_(className), field_(field) {}
  Ref(T* target) { *this = target; }  // NOLINT: implicit on purpose, like a pointer
  Ref(const Ref&) = default;
  // Assignment takes the target only: the reference keeps naming its own field.
  Ref& operator=(const Ref& o) {
    handle_ = o.handle_;
    return *this;
  }
  Ref& operator=(T* target) {
    handle_ = target ? handleOf(*target) : Handle{};
    return *this;
  }

  // The live target; a scene error when absent.
  T* get() const {
    T* t = tryGet();
    if (!t) throwAbsentReference(class_, field_, owner_, !handle_.isNull());
    return t;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // The live target or nullptr, for the runtime's own checks.
  T* tryGet() const noexcept {
    void* p = HandleTable::get(handle_);
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return static_cast<GameObject*>(p);
    } else if constexpr (std::is_same_v<T, Transform>) {
      return &static_cast<GameObject*>(p)->transform();
    } else if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(p));
    } else {
      static_assert(std::is_base_of_v<Asset, T>, "Ref<T> needs an object, component or asset");
      return static_cast<T*>(static_cast<Asset*>(p));
    }
  }
  bool alive() const noexcept { return tryGet() != nullptr; }
  bool isSet() const noexcept { return !handle_.isNull(); }
  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }
  bool operator==(const T* p) const { return tryGet() == p; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }

  // Set by the field description when the owner is created, so errors can name the field.
  void bindSite(const char* className, const char* field, const Component* owner) {
    class_ = className;
    field_ = field;
    owner_ = owner ? owner->handle() : Handle{};
  }
  void setHandle(Handle h) { handle_ = h; }

 private:
  static Handle handleOf(T& t) {
    if constexpr (std::is_same_v<T, Transform>) {
      return t.gameObject().handle();
    } else {
      return t.handle();
    }
  }

  Handle handle_;
  const char* class_ = nullptr;
  const char* field_ = nullptr;
  Handle owner_;  // by handle: the owner may be gone when the error is raised
};

}  // namespace gw
