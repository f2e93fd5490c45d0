/*
 * Implements the scene tree's node: pooled storage, components, path lookup, activation and
 * reparenting. An object owns its children and components, while the links upward are plain
 * pointers that must change together with the owning list. The active state is cached in each
 * object and pushed down the tree, and the scene is told of each change.
 */
#include "platform/object.h"

#include "platform/block_pool.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace gw {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  handle_ = HandleTable::acquire(this);
}

GameObject::~GameObject() {
  // A destroyed object gave its handle back when it was torn down.
  if (!destroyed_) HandleTable::release(handle_);
}

static_assert(alignof(GameObject) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "the pool aligns to the default");

void* GameObject::operator new(std::size_t size) {
  return poolAllocate(size);
}

void GameObject::operator delete(void* block, std::size_t size) noexcept {
  poolRelease(block, size);
}

void GameObject::reserve(std::size_t children, std::size_t components) {
  children_.reserve(children);
  components_.reserve(components);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // An object without a parent only stores the flag; others recompute from the parent's cached
  // state.
  if (parent_) propagateActive(parent_->activeInHierarchy_);
}

void GameObject::propagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  // If this object's state stays the same, nothing below it can change either, so the walk stops
  // here. A child switched off by its own flag stays off when its parent comes on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    scene_->objectActivated(*this);
  } else {
    scene_->objectDeactivated(*this);
  }
  // Index loop: hooks may add children.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // Reads the member again for each child, because a hook may have switched this object in the
    // meantime.
    children_[i]->propagateActive(activeInHierarchy_);
  }
}

void GameObject::linkParent(GameObject& to) {
  parent_ = &to;
  // Top-level transforms get no parent, which is why parent() returns nullptr for them although
  // parent_ points to the hidden root.
  transform_.parent_ = &to == &scene_->root() ? nullptr : &to.transform_;
}

GameObject& GameObject::child(std::size_t index) const {
  if (index >= children_.size()) {
    throw SceneError("child " + std::to_string(index) + " of " + path() +
                     " does not exist (it has " + std::to_string(children_.size()) + ")");
  }
  return *children_[index];
}

GameObject* GameObject::find(std::string_view relativePath) const {
  const GameObject* at = this;
  while (!relativePath.empty()) {
    std::size_t slash = relativePath.find('/');
    std::string_view part = relativePath.substr(0, slash);
    relativePath =
        slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    // Skipping empty parts makes "/Arm//Bucket/" equal to "Arm/Bucket"; an empty path returns this
    // object.
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& c : at->children_) {
      // The first live child with the name wins and there is no backtracking: if it lacks the next
      // part, a later sibling of the same name is not tried.
      if (c->name_ == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
  if (!parent_) return "/";
  std::string p = parent() ? parent()->path() : std::string();
  return p + "/" + name_;
}

void throwMissingComponent(const GameObject& obj, const ClassInfo& info) {
  throw SceneError(obj.path() + " has no " + info.name);
}

Component& GameObject::addComponent(const ClassInfo& info) {
  if (!info.createComponent) {
    throw SceneError("component class " + info.name + " cannot be created (abstract)");
  }
  return attach(info.createComponent(), info);
}

Component& GameObject::attach(std::unique_ptr<Component> c, const ClassInfo& info) {
  // Refers to the component itself, not the pointer, so it stays valid when ownership moves into
  // the list below.
  Component& ref = *c;
  ref.object_ = this;
  ref.sequencer_ = &scene_->sequencer();
  ref.class_ = &info;
  ref.handle_ = HandleTable::acquire(&ref);
  bindReferenceSites(erase(ref), info.type, info.name.c_str(), &ref);
  components_.push_back(std::move(c));
  scene_->componentAttached(ref);
  return ref;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
  // A null parent means the top level of the scene. The checks that follow come before any change,
  // so a refused move leaves the tree as it was.
  GameObject* target = newParent ? newParent : &scene_->root();
  if (target == parent_) return;
  if (!parent_) throw SceneError("the scene root cannot be given a parent");
  if (target->scene_ != scene_) {
    throw SceneError("cannot move " + path() + " under " + target->path() +
                     ": objects stay in their own scene");
  }
  // The walk starts at the target itself, so making an object its own parent is refused as well.
  for (GameObject* p = target; p; p = p->parent_) {
    if (p == this) throw SceneError("cannot make " + path() + " a child of its own descendant");
  }
  // The world pose depends on the chain of parents, so it must be read before the links change.
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  auto& siblings = parent_->children_;
  std::unique_ptr<GameObject> self;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      // Ownership is taken out before the erase, which would otherwise destroy this object.
      self = std::move(*it);
      siblings.erase(it);
      break;
    }
  }
  linkParent(*target);
  target->children_.push_back(std::move(self));
  ++scene_->structureEdits_;
  transform_.parentChanged();
  if (keepWorldPose) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    Vec3 ps = target == &scene_->root() ? Vec3::one() : target->transform_.lossyScale();
    // World scale 2 under a parent of scale 4 gives local scale 0.5. On an axis where the parent's
    // scale is 0 the world value is used undivided.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // The subtree takes on the new parent's state, so moving it under an inactive object deactivates
  // it.
  propagateActive(target->activeInHierarchy_);
}

}  // namespace gw
