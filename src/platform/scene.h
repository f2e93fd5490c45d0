// Scene: owns a tree of scene objects, the assets they use, the sequences and delayed calls that
// run on its components, and the per-scene systems (physics and the like). The frame phases
// below are called by Runtime::frame in the order documented there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/asset.h"
#include "platform/boundary.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/type_slot.h"

namespace gw {

struct Operation;

// A per-scene service that takes part in the frame: physics, say.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After the components' fixed updates of each physics step.
  virtual void physicsStep(Scene& /*scene*/, double /*dt*/) {}
  // After the components' frame updates.
  virtual void afterUpdate(Scene& /*scene*/) {}
};

class Scene {
 public:
  Scene(std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // A new object under parent (nullptr: top level), active, with no components.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // The hidden root whose children are the top-level objects.
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }
  // "/A/B" or "A/B" from the top level; nullptr when none.
  GameObject* find(std::string_view path) const;
  // Every object in scene order (depth first).
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& c : root_->children_)
      visit(*c, f);
  }

  template <class T>
  T& addAsset(std::string name) {
    auto a = std::make_unique<T>();
    T& ref = *a;
    adoptAsset(std::move(a), classInfoOf<T>(), std::move(name));
    return ref;
  }
  Asset& addAsset(const ClassInfo& info, std::string name);
  // The game's loads find assets by their place, so the index by name is made at the first
  // look-up, not at every load.
  Asset* findAsset(std::string_view name) const;
  // Room for the assets a builder knows it will add.
  void reserveAssets(std::size_t count);
  const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }

  // Deferred to the end of the frame.
  void destroy(GameObject& obj);
  void destroy(Component& c);

  Sequencer& sequencer() { return sequencer_; }
  void invoke(Component& c, const Operation& op, double seconds);
  void cancelInvokes(const Component& c);
  std::size_t pendingInvokes() const { return invokes_.size(); }

  template <class T>
  T& system() {
    const std::size_t slot = typeSlot<T>();
    if (T* found = atSlot<T>(systemSlots_, slot)) return *found;
    systems_.push_back(std::make_unique<T>());
    if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1);
    systemSlots_[slot] = systems_.back().get();
    return static_cast<T&>(*systems_.back());
  }
  template <class T>
  T* findSystem() const {
    return atSlot<T>(systemSlots_, typeSlot<T>());
  }

  // Calls f(component) for each active and enabled component of obj, inside the error boundary.
  template <class F>
  void send(GameObject& obj, const char* where, F&& f) {
    if (!obj.activeInHierarchy()) return;
    auto& cs = obj.components_;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      Component* c = cs[i].get();
      if (c->enabled_ && !c->destroyed_) guarded(c, where, [&] { f(*c); });
    }
  }

  // Rises with every change to which objects and components the scene holds and how they hang
  // together: creation, destruction, a move to another parent, activation, a component added,
  // enabled, disabled or removed. A reader that kept the count and lists gathered from the tree
  // knows them current while it is unchanged.
  uint64_t structureEdits() const { return structureEdits_; }

  bool unloading() const { return unloading_; }
  std::size_t objectCount() const { return objectCount_; }

 private:
  friend class GameObject;
  friend class Component;
  // Only the runtime drives the frame (tests and benchmarks through FrameTestAccess).
  friend class Runtime;
  friend class SceneManager;
  friend class FrameTestAccess;

  // Frame phases, in order.
  void awakeAll();  // once, when the scene becomes the active one
  // `now` is the frame's scaled time; waits and delayed calls asked for count from it.
  void beginFrame(uint64_t frame, double now) { sequencer_.beginFrame(frame, now); }
  void runPendingStarts();
  void runFixedUpdate(double dt);
  void runUpdate();
  void runResumes();  // due sequences and delayed calls
  void runLateUpdate();
  void runEndOfFrame();
  void flushDestroyed();

  struct Invoke {
    double due;
    uint64_t order;
    uint64_t frame;
    Handle component;
    const Operation* op;
  };
  // One list per listed hook, grouped by class so a frame walks each class's objects together.
  struct HookList {
    std::vector<std::vector<Component*>> byClass;
    std::vector<uint32_t> dirtyClasses;
    std::vector<uint8_t> dirty;  // per class: already in dirtyClasses
    // A bit per class whose bucket is not empty: of the hundred-odd classes a scene's lists are
    // sized for, a frame walks only the few that have components listed.
    std::vector<uint64_t> occupied;
    // The first class from `k` on with an occupied bucket; byClass.size() when none.
    std::size_t nextClass(std::size_t k) const;
  };

  template <class F>
  static void visit(GameObject& o, F& f) {
    f(o);
    for (const auto& c : o.children_)
      visit(*c, f);
  }

  void adoptAsset(std::unique_ptr<Asset> a, const ClassInfo& info, std::string name);
  void objectActivated(GameObject& obj);    // it became active in hierarchy
  void objectDeactivated(GameObject& obj);  // it stopped being active in hierarchy
  void componentAttached(Component& c);
  void componentEnabledChanged(Component& c);
  void deliverEnable(Component& c);
  void deliverDisable(Component& c);
  void refreshListing(Component& c);
  void list(Component& c, ListedHook h);
  void unlist(Component& c, ListedHook h);
  void compactList(ListedHook h);  // before its walk: the holes unlisting left
  void startComponent(Component& c);
  void teardown(GameObject& obj);  // destroy now: hooks, sequences, handles
  void teardownComponent(Component& c);
  template <class F>
  void runList(ListedHook h, const char* where, F&& f);

  std::string name_;
  int buildIndex_;
  std::unique_ptr<GameObject> root_;
  std::vector<std::unique_ptr<Asset>> assets_;
  mutable std::unordered_map<std::string, Asset*> assetsByName_;  // assets_[0, indexedAssets_)
  mutable std::size_t indexedAssets_ = 0;
  std::vector<Handle> pendingStarts_;
  std::vector<Handle> pendingStartsSwap_;
  std::vector<Handle> destroyObjects_;
  std::vector<Handle> destroyComponents_;
  HookList lists_[kListedHookCount];
  uint64_t listEdits_ = 0;       // bumped when a hook list may have moved, for the walks under way
  uint64_t structureEdits_ = 0;  // see structureEdits()
  Sequencer sequencer_;
  std::vector<Invoke> invokes_;  // a min-heap on (due, order)
  std::vector<Invoke> invokesDeferred_;
  uint64_t invokeOrder_ = 0;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemSlots_;  // systems_ by typeSlot
  bool awake_ = false;
  bool unloading_ = false;
  std::size_t objectCount_ = 0;
};

}  // namespace gw
