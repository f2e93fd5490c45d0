// GameObject: a node of a scene's tree with a name, a tag, an active flag, ordered children, a
// transform and the components it owns. Activation follows the hierarchy: an object is active in
// hierarchy when it and all its parents are active.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_pool.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace gw {

class Scene;
struct ClassInfo;

class GameObject {
 public:
  // Its lists come from the tree's pool too.
  using Children =
      std::vector<std::unique_ptr<GameObject>, PoolAllocator<std::unique_ptr<GameObject>>>;
  using Components =
      std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // From the scene tree's pool (block_pool.h), beside the scene's components.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  const std::string& name() const { return name_; }
  void setName(std::string name) {
    name_ = std::move(name);
    ++renames_;
  }
  // Rises with every rename of any object: a reader that found objects by their names knows the
  // names unchanged while it holds.
  static uint64_t renames() { return renames_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Parent in the scene tree; nullptr for the scene's top-level objects.
  GameObject* parent() const { return transform_.parent_ ? transform_.parent_->owner_ : nullptr; }
  std::size_t childCount() const { return children_.size(); }
  // Child by index; a scene error when out of range.
  GameObject& child(std::size_t index) const;
  // A descendant by relative path ("Arm/Bucket"); nullptr when none.
  GameObject* find(std::string_view relativePath) const;
  // Absolute path from the scene root, "/Level0/Zones/Park".
  std::string path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Handle handle() const { return handle_; }
  bool isDestroyed() const { return destroyed_; }

  const Components& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // The first T; a scene error naming the object when there is none.
  template <class T>
  T& require() const;
  template <class T>
  T& addComponent();
  Component& addComponent(const ClassInfo& info);

  void setParent(GameObject* parent, bool keepWorldPose = true);
  const Children& children() const { return children_; }
  // Room for the children and components a builder knows it will add.
  void reserve(std::size_t children, std::size_t components);

 private:
  friend class Scene;
  friend class Transform;

  Component& attach(std::unique_ptr<Component> c, const ClassInfo& info);
  void linkParent(GameObject& to);
  void propagateActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // a new object becomes active when attached to the tree
  bool destroyed_ = false;
  static inline uint64_t renames_ = 0;  // scene objects live on the main thread only
  GameObject* parent_ = nullptr;        // the scene's hidden root for top-level objects
  Children children_;
  Components components_;
  Transform transform_{*this};
  Handle handle_;
};

}  // namespace gw

#include "platform/reflect.h"

namespace gw {

[[noreturn]] void throwMissingComponent(const GameObject& obj, const ClassInfo& info);

template <class T>
T& GameObject::require() const {
  if (T* t = getComponent<T>()) return *t;
  throwMissingComponent(*this, classInfoOf<T>());
}

template <class T>
T& GameObject::addComponent() {
  return static_cast<T&>(attach(std::make_unique<T>(), classInfoOf<T>()));
}

}  // namespace gw
