// Component: a behaviour attached to a scene object. The runtime calls its hooks at fixed moments
// of the frame (see Runtime::frame for the order). Only the hooks a class overrides cost anything:
// a class sits on the per-frame lists of just the hooks it defines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace gw {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Task;
class Sequencer;
struct ClassInfo;

// The per-frame hooks that put a component on a list; the others are called directly.
enum ListedHook : uint32_t {
  kHookUpdate = 0,
  kHookFixedUpdate = 1,
  kHookLateUpdate = 2,
  kListedHookCount = 3,
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // From the scene tree's pool (block_pool.h); made and destroyed on the main thread only.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  // The global sized form needs -fsized-deallocation under clang; the size is only a hint.
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
  }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const;
  Handle handle() const { return handle_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Starts a timed sequence owned by this component; its first step runs before this returns.
  inline void startSequence(Task task);  // defined with Task, in platform/sequence.h
  // Starts a sequence registered under name; an unknown name is a scene error.
  void startSequence(std::string_view name);
  void stopAllSequences();
  // Runs the registered operation `name` (no argument) after `seconds` of scaled game time, never
  // in the frame it was asked in. Destroying the component or unloading its scene cancels it;
  // deactivating the object or disabling the component does not (the call still runs then).
  void invoke(std::string_view name, double seconds);
  void cancelInvokes();

  // Hooks. All optional.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Sequencer;

  GameObject* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // onEnable ran and onDisable has not yet: keeps them paired
  bool started_ = false;
  bool pendingStart_ = false;
  bool destroyed_ = false;
  int32_t listSlot_[kListedHookCount] = {-1, -1, -1};
  uint32_t sequences_ = 0;  // started and not yet ended, so most stops need not look for any
  Sequencer* sequencer_ = nullptr;  // its scene's, set when attached: objects never change scenes
};

}  // namespace gw
