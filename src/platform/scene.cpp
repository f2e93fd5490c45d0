/*
 * Owns a scene's objects and assets, delivers the components' life-cycle hooks and runs the phases
 * of a frame. Each change of activation or enabling delivers its hooks and then goes through
 * refreshListing, which queues a component for start() or enters it in the lists that runList
 * walks. Destruction requests are queued and carried out by flushDestroyed. The start,
 * delayed-call and destruction queues hold handles, so an entry whose target has gone is skipped.
 * Hooks may change the scene while it is being walked, which is why loops go by index and state is
 * checked again after a hook.
 */
#include "platform/scene.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_error.h"

namespace gw {
namespace {

// The standard heap keeps its greatest element in front, so ordering by "later" puts the earliest
// call there. Calls due at the same time run in the order they were made: of orders 7 and 8, 7
// comes first.
bool laterInvoke(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}
}  // namespace

void reportComponentError(const Component* c, const char* where, const std::exception& e) {
  std::string text;
  if (c) {
    text = c->className() + " on " + c->gameObject().path() + " (" + where + "): ";
  } else {
    text = std::string(where) + ": ";
  }
  text += e.what();
  Log::sceneError(text);
}

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
  // The nameless root is the parent of every top-level object. It is not counted in objectCount_,
  // and destroy() ignores it.
  root_ = std::make_unique<GameObject>(*this, "");
  for (HookList& l : lists_)
    l.byClass.reserve(64);
  pendingStarts_.reserve(256);
  pendingStartsSwap_.reserve(256);
  invokes_.reserve(32);
}

Scene::~Scene() {
  // Set first, so that hooks run during the teardown can no longer list components or schedule
  // delayed calls.
  unloading_ = true;
  sequencer_.stopEverything();
  invokes_.clear();
  // Objects go before the systems they may be registered with.
  for (std::size_t i = root_->children_.size(); i-- > 0;)
    teardown(*root_->children_[i]);
  root_->children_.clear();
  for (auto& a : assets_)
    HandleTable::release(a->handle_);
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  if (parent && parent->scene_ != this) {
    throw SceneError("cannot create " + name + " under " + parent->path() + ": it is in scene " +
                     parent->scene_->name() + ", not " + name_);
  }
  GameObject* p = parent ? parent : root_.get();
  p->children_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& obj = *p->children_.back();
  obj.linkParent(*p);
  ++objectCount_;
  ++structureEdits_;
  // A new object takes on its parent's state. Before awakeAll the root is inactive, so objects
  // made while loading wait for their hooks until then.
  obj.propagateActive(p->activeInHierarchy_);
  return obj;
}

GameObject* Scene::find(std::string_view path) const {
  if (path.empty() || path == "/") return nullptr;
  return root_->find(path);
}

void Scene::adoptAsset(std::unique_ptr<Asset> a, const ClassInfo& info, std::string name) {
  a->name_ = std::move(name);
  a->class_ = &info;
  a->handle_ = HandleTable::acquire(a.get());
  bindReferenceSites(erase(*a), info.type, info.name.c_str(), nullptr);
  assets_.push_back(std::move(a));
}

Asset& Scene::addAsset(const ClassInfo& info, std::string name) {
  if (!info.createAsset) throw SceneError("asset class " + info.name + " cannot be created");
  auto a = info.createAsset();
  Asset& ref = *a;
  adoptAsset(std::move(a), info, std::move(name));
  return ref;
}

void Scene::reserveAssets(std::size_t count) {
  assets_.reserve(assets_.size() + count);
}

Asset* Scene::findAsset(std::string_view name) const {
  // Assets are only ever added; a later one of the same name is the one found.
  for (; indexedAssets_ < assets_.size(); ++indexedAssets_) {
    Asset* a = assets_[indexedAssets_].get();
    assetsByName_[a->name_] = a;
  }
  auto it = assetsByName_.find(std::string(name));
  return it == assetsByName_.end() ? nullptr : it->second;
}

// Each scene tears down only its own objects, with its own sequencer.
void Scene::destroy(GameObject& obj) {
  if (obj.scene_ != this) return obj.scene_->destroy(obj);
  if (&obj == root_.get()) return;
  // Asking twice queues two handles. The first tears the object down and releases its handle, so
  // the second finds nothing in flushDestroyed.
  destroyObjects_.push_back(obj.handle());
}
void Scene::destroy(Component& c) {
  if (&c.scene() != this) return c.scene().destroy(c);
  destroyComponents_.push_back(c.handle());
}

// --- Activation and the per-frame lists -----------------------------------------------------

void Scene::awakeAll() {
  if (awake_) return;
  awake_ = true;
  // The root becomes active: every active object gets creation (and enable) in scene order.
  root_->activeInHierarchy_ = true;
  for (std::size_t i = 0; i < root_->children_.size(); ++i) {
    root_->children_[i]->propagateActive(true);
  }
}

void Scene::objectActivated(GameObject& obj) {
  ++structureEdits_;
  auto& cs = obj.components_;
  // An awake or onEnable that deactivates the object ends the loop, and the remaining components
  // wait for the next activation.
  for (std::size_t i = 0; i < cs.size() && obj.activeInHierarchy_; ++i) {
    Component& c = *cs[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      // Set before the call, so that a hook which toggles the object or component does not awake
      // it a second time.
      c.awoken_ = true;
      guarded(&c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && obj.activeInHierarchy_) deliverEnable(c);
    refreshListing(c);
  }
}

void Scene::objectDeactivated(GameObject& obj) {
  ++structureEdits_;
  auto& cs = obj.components_;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    Component& c = *cs[i];
    if (c.destroyed_) continue;
    deliverDisable(c);
    // Deactivating the object stops the component's sequences, whereas merely disabling the
    // component leaves them running. Neither cancels its delayed calls.
    sequencer_.stopAll(c);
    refreshListing(c);
  }
}

void Scene::componentAttached(Component& c) {
  ++structureEdits_;
  GameObject& obj = c.gameObject();
  // On an inactive object the component stays unawoken, and objectActivated catches up later.
  if (!obj.activeInHierarchy_) return;
  c.awoken_ = true;
  guarded(&c, "awake", [&] { c.awake(); });
  if (c.enabled_ && obj.activeInHierarchy_ && !c.destroyed_) deliverEnable(c);
  refreshListing(c);
}

void Scene::componentEnabledChanged(Component& c) {
  ++structureEdits_;
  GameObject& obj = c.gameObject();
  if (!obj.activeInHierarchy_ || c.destroyed_) return;
  if (c.enabled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      guarded(&c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && obj.activeInHierarchy_) deliverEnable(c);
  } else {
    deliverDisable(c);
  }
  refreshListing(c);
}

// Enable and disable strictly alternate, whatever the hooks do to the object or the component
// while they run (an awake that deactivates its object gets neither).
void Scene::deliverEnable(Component& c) {
  if (c.enableDelivered_) return;
  // Set before the hook, so that a disable from inside onEnable is still answered with onDisable.
  c.enableDelivered_ = true;
  guarded(&c, "onEnable", [&] { c.onEnable(); });
}

void Scene::deliverDisable(Component& c) {
  if (!c.enableDelivered_) return;
  c.enableDelivered_ = false;
  guarded(&c, "onDisable", [&] { c.onDisable(); });
}

// Brings the lists into line with the component's state, and may be called at any time. A
// component that is not live leaves every list, a live one not yet started is queued for start(),
// and a started one is entered under each hook its class listens to. No update can therefore come
// before start().
void Scene::refreshListing(Component& c) {
  if (unloading_) return;  // the lists go with the scene
  bool live = c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy_;
  if (!live || !c.started_) {
    for (uint32_t h = 0; h < kListedHookCount; ++h)
      unlist(c, ListedHook(h));
    // The flag keeps a component to one queue entry however often it is toggled before its start.
    if (live && !c.pendingStart_) {
      c.pendingStart_ = true;
      pendingStarts_.push_back(c.handle_);
    }
    return;
  }
  for (uint32_t h = 0; h < kListedHookCount; ++h) {
    if (c.class_->listens(ListedHook(h))) list(c, ListedHook(h));
  }
}

void Scene::list(Component& c, ListedHook h) {
  // listSlot_ is the component's index in its class's bucket, or negative when it is not listed.
  // It makes listing twice harmless and lets unlist find the entry without a search.
  if (c.listSlot_[h] >= 0) return;
  HookList& l = lists_[h];
  auto& byClass = l.byClass;
  uint32_t k = c.class_->typeIndex;
  if (byClass.size() <= k) {
    byClass.resize(k + 1);
    l.dirty.resize(k + 1);
    l.occupied.resize(k / 64 + 1);
  }
  // One bit per class marks a bucket that may have entries: class 70 is bit 6 of word 1.
  l.occupied[k / 64] |= uint64_t{1} << (k % 64);
  c.listSlot_[h] = static_cast<int32_t>(byClass[k].size());
  byClass[k].push_back(&c);
  // The push may have moved the bucket's storage, and this tells a running walk to fetch it again.
  ++listEdits_;
}

void Scene::unlist(Component& c, ListedHook h) {
  int32_t slot = c.listSlot_[h];
  if (slot < 0) return;
  uint32_t k = c.class_->typeIndex;
  HookList& l = lists_[h];
  // Nulled rather than erased, so the other components' slots and the index of a running walk stay
  // right.
  l.byClass[k][static_cast<std::size_t>(slot)] = nullptr;
  // Once per class: a mass disable must not compact the same bucket once per component.
  if (!l.dirty[k]) {
    l.dirty[k] = 1;
    l.dirtyClasses.push_back(k);
  }
  c.listSlot_[h] = -1;
}

// Closes the gaps left by unlist while keeping the order. A bucket of A, null, C becomes A, C, and
// C's slot goes from 2 to 1. A bucket left empty loses its bit, so that nextClass passes over it.
void Scene::compactList(ListedHook h) {
  HookList& l = lists_[h];
  for (uint32_t k : l.dirtyClasses) {
    auto& bucket = l.byClass[k];
    std::size_t out = 0;
    for (Component* c : bucket) {
      if (!c) continue;
      c->listSlot_[h] = static_cast<int32_t>(out);
      bucket[out++] = c;
    }
    bucket.resize(out);
    if (out == 0) l.occupied[k / 64] &= ~(uint64_t{1} << (k % 64));
    l.dirty[k] = 0;
  }
  l.dirtyClasses.clear();
}

std::size_t Scene::HookList::nextClass(std::size_t k) const {
  for (std::size_t w = k / 64; w < occupied.size(); ++w) {
    uint64_t bits = occupied[w];
    // Hides the classes below k in the first word: for k = 70, bits 0 to 5 of word 1 are cleared.
    // Later words are read whole.
    if (w == k / 64) bits &= ~uint64_t{0} << (k % 64);
    // The test also guards the bit count, which is undefined for zero.
    if (bits) return w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
  }
  return byClass.size();
}

template <class F>
void Scene::runList(ListedHook h, const char* where, F&& f) {
  compactList(h);
  HookList& l = lists_[h];
  auto& byClass = l.byClass;
  // Hooks may list and unlist components as they run. Unlisting only nulls an entry, which the
  // walk reads afresh; listing may move a bucket (listEdits_ tells), and the walk then takes it
  // up again at the same index. A class listed first during the walk is reached if it comes
  // after the one running, as in a walk of every bucket.
  for (std::size_t k = l.nextClass(0); k < byClass.size(); k = l.nextClass(k + 1)) {
    std::size_t i = 0;
    while (i < byClass[k].size()) {
      Component* const* bucket = byClass[k].data();
      std::size_t n = byClass[k].size();
      uint64_t edits = listEdits_;
      for (; i < n; ++i) {
        Component* c = bucket[i];
        if (!c) continue;
        guarded(c, where, [&] { f(*c); });
        if (listEdits_ != edits) [[unlikely]] {
          // Steps past the component that has just run, so it is not called twice. If the one at
          // index 2 lists another of its class, the walk resumes at 3 with the new size and
          // reaches the newcomer in the same pass.
          ++i;
          break;
        }
      }
    }
  }
}

// --- Frame phases ---------------------------------------------------------------------------

void Scene::startComponent(Component& c) {
  // Set before start(), so that toggling the component inside it does not queue a second start.
  // The refresh afterwards lists it only if it is still live.
  c.started_ = true;
  guarded(&c, "start", [&] { c.start(); });
  refreshListing(c);
}

void Scene::runPendingStarts() {
  pendingStartsSwap_.clear();
  // Components queued by these start() calls land in the other vector and wait for the next call.
  // Swapping also lets both keep their storage.
  std::swap(pendingStarts_, pendingStartsSwap_);
  for (Handle h : pendingStartsSwap_) {
    auto* c = static_cast<Component*>(HandleTable::get(h));
    if (!c) continue;
    // Cleared even when the component is disabled by now, so that enabling it later can queue it
    // again.
    c->pendingStart_ = false;
    if (!c->started_ && c->isActiveAndEnabled()) startComponent(*c);
  }
}

void Scene::runFixedUpdate(double dt) {
  runList(kHookFixedUpdate, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    guarded(nullptr, "physics step", [&] { systems_[i]->physicsStep(*this, dt); });
  }
}

void Scene::runUpdate() {
  runList(kHookUpdate, "update", [](Component& c) { c.update(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    guarded(nullptr, "after update", [&] { systems_[i]->afterUpdate(*this); });
  }
}

void Scene::runResumes() {
  sequencer_.resumeDue();
  double now = sequencer_.now();
  uint64_t frame = sequencer_.frame();
  invokesDeferred_.clear();
  while (!invokes_.empty() && isDue(invokes_.front().due, now)) {
    std::pop_heap(invokes_.begin(), invokes_.end(), laterInvoke<Invoke, Invoke>);
    // Copied out, because the operation may schedule calls itself and move the heap's storage.
    Invoke inv = invokes_.back();
    invokes_.pop_back();
    // A call made in this frame waits for the next one, even with no delay. Made in frame 12 with
    // 0 seconds, it is set aside in frame 12 and runs in 13. An operation that keeps rescheduling
    // itself thus cannot hold the loop forever.
    if (inv.frame >= frame) {
      invokesDeferred_.push_back(inv);
      continue;
    }
    auto* c = static_cast<Component*>(HandleTable::get(inv.component));
    if (!c || c->destroyed_) continue;
    guarded(c, inv.op->name.c_str(), [&] { inv.op->call(*c, OpArg{}); });
  }
  // Put back only after the loop, which would otherwise pop the same entries again and again.
  for (const Invoke& inv : invokesDeferred_) {
    invokes_.push_back(inv);
    std::push_heap(invokes_.begin(), invokes_.end(), laterInvoke<Invoke, Invoke>);
  }
}

void Scene::runLateUpdate() {
  runList(kHookLateUpdate, "lateUpdate", [](Component& c) { c.lateUpdate(); });
}

void Scene::runEndOfFrame() {
  sequencer_.resumeEndOfFrame();
}

void Scene::invoke(Component& c, const Operation& op, double seconds) {
  if (unloading_) return;
  if (std::isnan(seconds)) seconds = 0;  // a NaN deadline would break the heap's order
  invokes_.push_back(
      Invoke{sequencer_.now() + seconds, invokeOrder_++, sequencer_.frame(), c.handle(), &op});
  std::push_heap(invokes_.begin(), invokes_.end(), laterInvoke<Invoke, Invoke>);
}

void Scene::cancelInvokes(const Component& c) {
  Handle h = c.handle();
  std::erase_if(invokes_, [h](const Invoke& i) { return i.component == h; });
  // Erasing from the middle breaks the heap order, so it is built anew.
  std::make_heap(invokes_.begin(), invokes_.end(), laterInvoke<Invoke, Invoke>);
}

// --- Destruction ----------------------------------------------------------------------------

void Scene::flushDestroyed() {
  // Destruction hooks may destroy more: index loops over growing queues.
  for (std::size_t i = 0; i < destroyComponents_.size(); ++i) {
    auto* c = static_cast<Component*>(HandleTable::get(destroyComponents_[i]));
    if (!c) continue;
    // Taken before the teardown, as the owner holds the component; the erase below is what frees
    // it.
    GameObject& owner = c->gameObject();
    deliverDisable(*c);
    teardownComponent(*c);
    std::erase_if(owner.components_, [c](const auto& u) { return u.get() == c; });
  }
  destroyComponents_.clear();
  for (std::size_t i = 0; i < destroyObjects_.size(); ++i) {
    auto* obj = static_cast<GameObject*>(HandleTable::get(destroyObjects_[i]));
    if (!obj) continue;
    GameObject* parent = obj->parent_;
    // This releases the handles of the whole subtree, so a child that was queued as well is
    // skipped when its turn comes. The memory goes with the erase from the parent.
    teardown(*obj);
    std::erase_if(parent->children_, [obj](const auto& u) { return u.get() == obj; });
  }
  destroyObjects_.clear();
}

void Scene::teardown(GameObject& obj) {
  // Deactivation comes first, so that onDisable is delivered before onDestroy.
  if (obj.activeInHierarchy_) obj.propagateActive(false);
  obj.destroyed_ = true;
  // Index loops: onDestroy may add components or children, which go too.
  for (std::size_t i = 0; i < obj.components_.size(); ++i)
    teardownComponent(*obj.components_[i]);
  for (std::size_t i = 0; i < obj.children_.size(); ++i)
    teardown(*obj.children_[i]);
  // Released after the hooks, which can therefore still find the object by its handle.
  HandleTable::release(obj.handle_);
  --objectCount_;
  ++structureEdits_;
}

void Scene::teardownComponent(Component& c) {
  if (c.destroyed_) return;
  sequencer_.stopAll(c);
  if (!unloading_) {
    for (uint32_t h = 0; h < kListedHookCount; ++h)
      unlist(c, ListedHook(h));
  }
  // A component that never woke gets no onDestroy.
  if (c.awoken_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
  sequencer_.stopAll(c);  // onDestroy may have started one
  // After onDestroy, so that calls scheduled there are dropped too. The test spares rebuilding an
  // empty heap for each component.
  if (!invokes_.empty()) cancelInvokes(c);
  c.destroyed_ = true;
  HandleTable::release(c.handle_);
  ++structureEdits_;
}

}  // namespace gw
