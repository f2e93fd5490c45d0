/*
 * Looks through a scene that has already loaded for mistakes that loading does not report, and
 * returns them as LoadErrors. lintScene builds one Lints object, whose constructor runs the checks
 * and gathers the faults. Some checks look at an object by itself: its tag, its children's names,
 * its components and their least values. The others follow reference fields, which
 * forEachReference finds through the type descriptions, records and lists included. The check of
 * zones against players comes last, since it needs the set of objects that references mark as
 * inactive at start.
 */
#include "platform/scene_check_lints.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/reflect.h"
#include "platform/reflect_json.h"

namespace gw {
namespace {

// A reference field's value, with the description it was written by and its name for faults
// ("ChangePosition.excevator", "GameMaster.roadconstructionModeLevelInfo[1].level").
using ReferenceVisit =
    std::function<void(const FieldDesc&, const TypeDesc&, void* value, const std::string& field)>;

// Walks the fields depth first and adds to the name on the way down, so a record in a list reads
// "Class.list[1].field". Each configurable field that is neither a record nor a list is visited,
// references or not; targetOf does the sorting out.
void forEachReference(const TypeDesc& type, void* owner, const std::string& name,
                      const ReferenceVisit& visit) {
  for (const FieldDesc& f : type.fields) {
    if (!f.configurable()) continue;
    void* value = f.access(owner);
    const TypeDesc& t = *f.type;
    const std::string field = name + "." + f.name;
    if (t.kind == Kind::Record) {
      forEachReference(t, value, field, visit);
    } else if (t.kind == Kind::List) {
      for (std::size_t i = 0, n = t.list.size(value); i < n; ++i) {
        const std::string item = field + "[" + std::to_string(i) + "]";
        void* element = t.list.at(value, i);
        if (t.element->kind == Kind::Record) {
          forEachReference(*t.element, element, item, visit);
        } else {
          // The element goes with the list's own field description, so needs and inactiveAtStart()
          // declared on a list hold for each of its elements.
          visit(f, *t.element, element, item);
        }
      }
    } else {
      visit(f, t, value, field);
    }
  }
}

// The object an object or component reference points to; null for others and unset ones.
const GameObject* targetOf(const TypeDesc& t, void* value) {
  // The kind must be tested first: it decides whether the handle may be read and which type the
  // void pointer is cast to.
  if (t.kind != Kind::ObjectRef && t.kind != Kind::ComponentRef) return nullptr;
  void* p = HandleTable::get(t.ref.getHandle(value));
  if (!p) return nullptr;
  if (t.kind == Kind::ObjectRef) return static_cast<const GameObject*>(p);
  return &static_cast<const Component*>(p)->gameObject();
}

// Calls visit only for references that resolve to an object. Unset ones are passed over here, so
// the lints built on this say nothing of them.
void forEachComponentReference(
    const Scene& scene,
    const std::function<void(const Component&, const FieldDesc&, const GameObject& target,
                             const std::string& field)>& visit) {
  scene.forEachObject([&](const GameObject& o) {
    for (const auto& c : o.components()) {
      forEachReference(
          c->classInfo().type, static_cast<void*>(c.get()), c->className(),
          [&](const FieldDesc& f, const TypeDesc& t, void* value, const std::string& field) {
            if (const GameObject* target = targetOf(t, value)) visit(*c, f, *target, field);
          });
    }
  });
}

std::string placeOf(const Component& c) {
  return c.gameObject().path() + ", " + c.className();
}

class Lints {
 public:
  // The order matters: knownTags_ must be full before lintTag runs, and startsInactive_ before
  // lintZonesArmedOnAPlayer, because the reference that marks a level's root may sit on any object
  // of the scene.
  Lints(const Scene& scene, const std::string& file) : file_(file) {
    for (const ClassInfo* c : ClassRegistry::all())
      knownTags_.insert(c->comparedTags.begin(), c->comparedTags.end());
    forEachComponentReference(scene, [&](const Component&, const FieldDesc& f,
                                         const GameObject& target, const std::string&) {
      if (f.inactiveAtStart()) startsInactive_.insert(&target);
    });
    // forEachObject starts below the hidden root, so the top-level objects' names need this call
    // of their own.
    lintSiblings(scene.root());
    scene.forEachObject([&](const GameObject& o) {
      lintTag(o);
      lintSiblings(o);
      lintBesides(o);
      lintLeastValues(o);
    });
    forEachComponentReference(
        scene, [&](const Component& c, const FieldDesc& f, const GameObject& target,
                   const std::string& field) { lintReference(c, f, target, field); });
    lintZonesArmedOnAPlayer(scene);
  }
  // Moves the list out, so it is good for one call.
  std::vector<LoadError> faults() { return std::move(faults_); }

 private:
  void fault(const std::string& at, std::string message) {
    LoadError e(file_, "", std::move(message));
    e.object = at;
    faults_.push_back(std::move(e));
  }

  void lintTag(const GameObject& o) {
    if (knownTags_.count(o.tag())) return;
    std::string known;
    for (const std::string& t : knownTags_)
      known += (known.empty() ? "" : ", ") + t;
    fault(o.path(),
          "tag \"" + o.tag() + "\" is compared by no component (tags compared: " + known + ")");
  }

  // Each later child with a name already taken gets a fault: three children named "A" give two.
  void lintSiblings(const GameObject& parent) {
    std::set<std::string> names;
    for (const auto& child : parent.children()) {
      if (!names.insert(child->name()).second) {
        fault(child->path(), "two objects of one parent are named \"" + child->name() +
                                 "\": a path reaches only the first");
      }
    }
  }

  void lintBesides(const GameObject& o) {
    for (const auto& c : o.components()) {
      for (const std::string& need : c->classInfo().besides) {
        // An unregistered class name makes has() false, so a misspelt need shows up as a fault
        // too.
        if (!has(o, need))
          fault(placeOf(*c), c->className() + " needs a " + need + " on its object");
      }
    }
  }

  void lintLeastValues(const GameObject& o) {
    for (const auto& c : o.components()) {
      for (const FieldDesc& f : c->classInfo().type.fields) {
        // What counts is that a bound is given, so a bound of 0 is checked as well.
        if (!f.atLeast || !f.configurable()) continue;
        const ReflectedJson value = valueToJson(*f.type, f.access(static_cast<void*>(c.get())));
        // A value equal to the bound passes: with a bound of 1, 1 is fine and 0.5 is a fault.
        if (!value.is_number() || value.get<double>() >= *f.atLeast) continue;
        // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
        std::ostringstream least;
        least << *f.atLeast;
        fault(placeOf(*c), c->className() + "." + f.name + " is " + value.dump() +
                               ": it must be at least " + least.str());
      }
    }
  }

  void lintReference(const Component& c, const FieldDesc& f, const GameObject& target,
                     const std::string& field) {
    // Looks at activeSelf(), not the hierarchy: a target that is itself active under an inactive
    // parent is still a fault.
    if (f.inactiveAtStart() && target.activeSelf()) {
      fault(placeOf(c), field + " points at " + target.path() +
                            ", which is active in the file: the code activates it, so it must be "
                            "\"active\": false");
    }
    for (const std::string& need : f.needs) {
      if (!has(target, need))
        fault(placeOf(c), field + " points at " + target.path() + ", which has no " + need);
    }
  }

  static bool has(const GameObject& o, const std::string& className) {
    const ClassInfo* cls = ClassRegistry::find(className);
    const auto& components = o.components();
    return cls && std::any_of(components.begin(), components.end(),
                              [&](const auto& k) { return cls->isInstance(k.get()); });
  }

  // The object that the code activates (a level's root) the object is in, or null; and whether
  // the object is active once that one is.
  const GameObject* startingRoot(const GameObject& o, bool& activeThen) const {
    const GameObject* root = nullptr;
    activeThen = true;
    for (const GameObject* p = &o; p; p = p->parent()) {
      // Only the nearest such object is excused for being inactive. With Level (marked, inactive)
      // / Group (inactive) / Zone, the root is Level but activeThen is false, because activating
      // Level leaves Group off.
      if (!root && startsInactive_.count(p)) {
        root = p;
      } else if (!p->activeSelf()) {
        activeThen = false;
      }
    }
    return root;
  }

  // A zone that listens for "Player" and is armed when its level starts fires at the first
  // physics step on a collider tagged "Player" that stands inside it: the step it arms is passed
  // at once (a parking zone ends the level there).
  void lintZonesArmedOnAPlayer(const Scene& scene) {
    struct Placed {
      const Collider* collider;
      const GameObject* root;
    };
    std::vector<Placed> zones, players;
    scene.forEachObject([&](const GameObject& o) {
      bool activeThen = false;
      const GameObject* root = startingRoot(o, activeThen);
      if (!activeThen) return;
      for (const auto& c : o.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || !collider->enabled()) continue;
        // One collider can land in both lists; related() later drops the pair it makes with
        // itself.
        if (collider->isTrigger() && listensForPlayer(o)) zones.push_back({collider, root});
        if (o.compareTag("Player")) players.push_back({collider, root});
      }
    });
    for (const Placed& zone : zones) {
      for (const Placed& player : players) {
        // Objects under two different roots are not taken to be active together, so a zone of one
        // level is not held against a player of another. A null root means no activated object
        // lies above, so it is compared with those of every level.
        const bool together = !zone.root || !player.root || zone.root == player.root;
        // A zone carried by the player's vehicle (or carrying it) moves with it.
        if (!together || related(zone.collider->gameObject(), player.collider->gameObject()))
          continue;
        if (!overlaps(zone.collider->worldBox(), player.collider->worldBox())) continue;
        fault(zone.collider->gameObject().path(),
              "a collider of " + player.collider->gameObject().path() +
                  " (tag Player) stands inside this zone, armed when its level starts: the zone "
                  "fires at once");
        // One fault for a zone's collider is enough, however many player colliders stand in it.
        break;
      }
    }
  }

  static bool related(const GameObject& a, const GameObject& b) {
    // The walk starts at inner itself, so an object counts as within itself.
    auto within = [](const GameObject& inner, const GameObject& outer) {
      for (const GameObject* p = &inner; p; p = p->parent()) {
        if (p == &outer) return true;
      }
      return false;
    };
    return within(a, b) || within(b, a);
  }

  static bool listensForPlayer(const GameObject& o) {
    for (const auto& c : o.components()) {
      const auto& tags = c->classInfo().comparedTags;
      if (c->enabled() && std::find(tags.begin(), tags.end(), "Player") != tags.end()) return true;
    }
    return false;
  }

  // A reference, not a copy: the string must outlive this object, as it does in lintScene.
  const std::string& file_;
  // Starts with "Untagged" so that objects with that tag pass even if no component compares it.
  std::set<std::string> knownTags_{"Untagged"};
  std::set<const GameObject*> startsInactive_;
  std::vector<LoadError> faults_;
};

}  // namespace

// The Lints object is a temporary that lives just long enough for its faults to be moved out; an
// empty result means no lint found anything.
std::vector<LoadError> lintScene(const Scene& scene, const std::string& file) {
  return Lints(scene, file).faults();
}

}  // namespace gw
