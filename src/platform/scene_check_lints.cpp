#include "platform/scene_check_lints.h"

#include <algorithm>
#include <set>

#include "platform/reflect.h"

namespace gw {
namespace {

class Lints {
 public:
  Lints(const Scene& scene, const std::string& file) : file_(file) {
    for (const ClassInfo* c : ClassRegistry::all())
      knownTags_.insert(c->comparedTags.begin(), c->comparedTags.end());
    lintSiblings(scene.root());
    scene.forEachObject([&](const GameObject& o) { lintObject(o); });
  }
  std::vector<LoadError> faults() { return std::move(faults_); }

 private:
  void fault(const std::string& at, std::string message) {
    LoadError e(file_, "", std::move(message));
    e.object = at;
    faults_.push_back(std::move(e));
  }

  void lintObject(const GameObject& o) {
    if (!knownTags_.count(o.tag())) {
      std::string known;
      for (const std::string& t : knownTags_)
        known += (known.empty() ? "" : ", ") + t;
      fault(o.path(),
            "tag \"" + o.tag() + "\" is compared by no component (tags compared: " + known + ")");
    }
    lintSiblings(o);
    for (const auto& c : o.components()) {
      const std::string at = o.path() + ", " + c->className();
      lintFields(c->classInfo().type, static_cast<void*>(c.get()), c->className(), at);
    }
  }

  void lintSiblings(const GameObject& parent) {
    std::set<std::string> names;
    for (const auto& child : parent.children()) {
      if (!names.insert(child->name()).second) {
        fault(child->path(), "two objects of one parent are named \"" + child->name() +
                                 "\": a path reaches only the first");
      }
    }
  }

  void lintFields(const TypeDesc& type, void* owner, const std::string& name,
                  const std::string& at) {
    for (const FieldDesc& f : type.fields) {
      if (!f.configurable()) continue;
      void* value = f.access(owner);
      const TypeDesc& t = *f.type;
      const std::string field = name + "." + f.name;
      if (t.kind == Kind::Record) {
        lintFields(t, value, field, at);
      } else if (t.kind == Kind::List) {
        for (std::size_t i = 0, n = t.list.size(value); i < n; ++i) {
          const std::string item = field + "[" + std::to_string(i) + "]";
          void* element = t.list.at(value, i);
          if (t.element->kind == Kind::Record) {
            lintFields(*t.element, element, item, at);
          } else {
            lintReference(f, *t.element, element, item, at);
          }
        }
      } else {
        lintReference(f, t, value, field, at);
      }
    }
  }

  // The object an object or component reference points to; null for others and unset ones.
  static const GameObject* targetOf(const TypeDesc& t, void* value) {
    if (t.kind != Kind::ObjectRef && t.kind != Kind::ComponentRef) return nullptr;
    void* p = HandleTable::get(t.ref.getHandle(value));
    if (!p) return nullptr;
    if (t.kind == Kind::ObjectRef) return static_cast<const GameObject*>(p);
    return &static_cast<const Component*>(p)->gameObject();
  }

  void lintReference(const FieldDesc& f, const TypeDesc& t, void* value, const std::string& field,
                     const std::string& at) {
    const GameObject* target = targetOf(t, value);
    if (!target) return;
    if (f.inactiveAtStart() && target->activeSelf()) {
      fault(at, field + " points at " + target->path() +
                    ", which is active in the file: the code activates it, so it must be "
                    "\"active\": false");
    }
    for (const std::string& need : f.needs) {
      const ClassInfo* cls = ClassRegistry::find(need);
      const auto& components = target->components();
      const bool has = cls && std::any_of(components.begin(), components.end(),
                                          [&](const auto& c) { return cls->isInstance(c.get()); });
      if (!has) fault(at, field + " points at " + target->path() + ", which has no " + need);
    }
  }

  const std::string& file_;
  std::set<std::string> knownTags_{"Untagged"};
  std::vector<LoadError> faults_;
};

}  // namespace

std::vector<LoadError> lintScene(const Scene& scene, const std::string& file) {
  return Lints(scene, file).faults();
}

}  // namespace gw
