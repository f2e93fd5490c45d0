/*
 * Turns a flattened description into a live Scene in a fixed order: assets, objects, components,
 * then field values, so that a value may refer to a target described later than itself. build
 * resolves the JSON as it goes and records the results; rebuild replays such a record by position
 * and resolves nothing. Both pass through make, and writeFields tells them apart by whether
 * resolved_ is set. References and faults are read against scope_, so it must name the right scope
 * before either is handled.
 */
#include "platform/loader/instantiator.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gw::loader {

Instantiator::Instantiator(const LoadRun& run, const Template& description, LoadChecks checks)
    : run_(run), t_(description), checks_(checks), paths_(description) {}

// Walks outward from scope_ through the parents, putting each instance entry in front of those
// already found. With scope 2 written in scope 1 and that in scope 0, the chain reads file 0 with
// the pointer of scope 1's entry, then file 1 with that of scope 2's.
void Instantiator::fault(const JsonPath& at, std::string message) {
  Issue issue{LoadError{run_.files[t_.scopes[scope_].file].label, at.str(), std::move(message), {}},
              {}};
  for (int32_t s = static_cast<int32_t>(scope_);
       t_.scopes[static_cast<std::size_t>(s)].parent >= 0;) {
    const Scope& inner = t_.scopes[static_cast<std::size_t>(s)];
    s = inner.parent;
    const Scope& outer = t_.scopes[static_cast<std::size_t>(s)];
    issue.where.insert(issue.where.begin(),
                       run_.files[outer.file].label + ":" + *inner.instancePointer);
  }
  issues_.push_back(std::move(issue));
}

int32_t Instantiator::object(std::string_view path, const JsonPath& at) {
  std::string error;
  int32_t found = paths_.reference(path, scope_, error);
  if (found < 0) fault(at, std::move(error));
  return found;
}

const GameObject& Instantiator::built(int32_t index) const {
  return *objects_[static_cast<std::size_t>(index)];
}

// file and place are written only on a hit; on a miss they keep what the caller put there, the
// fault is recorded and null comes back.
const Asset* Instantiator::asset(std::string_view name, const JsonPath& at, int32_t& file,
                                 int32_t& place) {
  const uint32_t own = t_.scopes[scope_].file;
  const FileInfo& f = run_.files[own];
  const std::string key(name);
  auto found = [&](uint32_t candidate) {
    const FileInfo& c = run_.files[candidate];
    auto it = c.assetIndex.find(key);
    if (it == c.assetIndex.end()) return false;
    file = static_cast<int32_t>(candidate);
    place = static_cast<int32_t>(it->second);
    return true;
  };
  // The file's own assets first, then its palettes in the order it lists them.
  bool hit = found(own);
  for (std::size_t p = 0; !hit && p < f.palettes.size(); ++p)
    hit = found(f.palettes[p]);
  if (hit) return assets_[static_cast<std::size_t>(file)][static_cast<std::size_t>(place)];
  std::string where = f.prefab.empty() ? std::string("this scene's \"assets\"")
                                       : "the \"assets\" of prefab " + f.prefab;
  if (!f.palettes.empty()) where += " or its palettes";
  fault(at, "unknown asset \"" + key + "\" (not in " + where + ")");
  return nullptr;
}

Handle Instantiator::object(int32_t index) const {
  return objects_[static_cast<std::size_t>(index)]->handle();
}

// place indexes the built object's components(). writeAllFields pairs that list with the
// descriptions by the same index, so the two must keep one order.
Handle Instantiator::component(int32_t object, int32_t place) const {
  return objects_[static_cast<std::size_t>(object)]
      ->components()[static_cast<std::size_t>(place)]
      ->handle();
}

Handle Instantiator::asset(int32_t file, int32_t place) const {
  return assets_[static_cast<std::size_t>(file)][static_cast<std::size_t>(place)]->handle();
}

// assets_ mirrors the files and their declarations index for index, files without assets included,
// so a file and place found through assetIndex lead straight to the asset.
void Instantiator::createAssets(Scene& scene) {
  assets_.resize(run_.files.size());
  std::size_t count = 0;
  for (const FileInfo& f : run_.files)
    count += f.assets.size();
  scene.reserveAssets(count);
  for (std::size_t file = 0; file < run_.files.size(); ++file) {
    const FileInfo& f = run_.files[file];
    assets_[file].reserve(f.assets.size());
    for (const AssetDecl& d : f.assets)
      assets_[file].push_back(&scene.addAsset(*d.cls, d.sceneName));
  }
}

void Instantiator::createObjects(Scene& scene) {
  objects_.reserve(t_.objects.size());
  // Each object's children counted first, so its list is made once at its size.
  std::vector<uint32_t> children(t_.objects.size());
  std::size_t topLevel = 0;
  for (const ObjectDesc& d : t_.objects) {
    if (d.parent < 0) {
      ++topLevel;
    } else {
      ++children[static_cast<std::size_t>(d.parent)];
    }
  }
  scene.root().reserve(scene.root().childCount() + topLevel, 0);
  for (const ObjectDesc& d : t_.objects) {
    // Parents come before their children in the description.
    GameObject* parent = d.parent < 0 ? nullptr : objects_[static_cast<std::size_t>(d.parent)];
    GameObject& o = scene.createObject(d.name, parent);
    // objects_.size() is this object's own index here, as it is appended only at the end of the
    // loop body.
    o.reserve(children[objects_.size()], d.components.size());
    o.setTag(d.tag);
    if (!d.active) o.setActive(false);
    o.transform().setLocalPose(d.position, d.rotation != Vec3() ? Quat::euler(d.rotation) : Quat(),
                               d.scale);
    objects_.push_back(&o);
  }
  // A second pass, so the whole tree stands, with its tags, active flags and poses set, before the
  // first component is added.
  for (std::size_t i = 0; i < t_.objects.size(); ++i) {
    for (const ComponentDesc& c : t_.objects[i].components) {
      Component& added = objects_[i]->addComponent(*c.cls);
      if (!c.enabled) added.setEnabled(false);
    }
  }
}

// The record pairs with the fields by position alone, so build and rebuild must visit owners and
// fields in the same order. Skipping a field in just one of the modes would hand the values after
// it to the wrong storage.
void Instantiator::writeFields(void* owner, const std::vector<FieldValue>& fields) {
  for (const FieldValue& f : fields) {
    void* storage = f.field->access(owner);
    if (resolved_) {
      if (next_ == resolved_->size()) throw std::logic_error("its values do not match its objects");
      const ResolvedValue& v = (*resolved_)[next_++];
      checkFile(f, v);
      writeValue(v, *f.field->type, storage, *this);
      continue;
    }
    scope_ = f.scope;
    JsonPath base(*f.base);
    ResolvedValue v = resolveValue(*f.value, *f.field->type, JsonPath(base, f.field->name), *this);
    checkFile(f, v);
    writeValue(v, *f.field->type, storage, *this);
    // Moved into the record last, since the check and the write above still read v.
    resolving_->push_back(std::move(v));
  }
}

// On a rebuild too: a scene kept from a load for play is checked when a checking load builds it.
void Instantiator::checkFile(const FieldValue& f, const ResolvedValue& v) {
  if (!checks_.files || !f.field->checkFile || v.op != ResolvedValue::Op::String) return;
  std::string why = f.field->checkFile(run_.assetsDir, v.text);
  if (why.empty()) return;
  // A rebuild does not set scope_ for each field, so without this the fault would be placed in
  // whatever scope was used last.
  scope_ = f.scope;
  JsonPath base(*f.base);
  fault(JsonPath(base, f.field->name), std::move(why));
}

void Instantiator::writeAllFields() {
  for (std::size_t file = 0; file < run_.files.size(); ++file) {
    const FileInfo& f = run_.files[file];
    for (std::size_t a = 0; a < f.assets.size(); ++a) {
      Asset& asset = *assets_[file][a];
      writeFields(erase(asset), f.assets[a].fields);
      bindListedReferenceSites(erase(asset), asset.classInfo().type, asset.classInfo().name.c_str(),
                               nullptr);
    }
  }
  for (std::size_t i = 0; i < t_.objects.size(); ++i) {
    const auto& descs = t_.objects[i].components;
    const auto& made = objects_[i]->components();
    for (std::size_t k = 0; k < descs.size(); ++k) {
      Component& c = *made[k];
      const std::size_t faultsBefore = issues_.size();
      writeFields(erase(c), descs[k].fields);
      // Lists now have their elements: tell their references their field.
      bindListedReferenceSites(erase(c), descs[k].cls->type, descs[k].cls->name.c_str(), &c);
      // A value that could not be written (a dangling reference) leaves its field unset: that
      // fault is the cause, and an unset required reference would only repeat it.
      const bool written = issues_.size() == faultsBefore;
      if (checks_.required != LoadChecks::Required::Off && written) checkRequired(descs[k], c);
    }
  }
}

void Instantiator::checkRequired(const ComponentDesc& desc, Component& c) {
  // The last field may have been written in another file, leaving scope_ there; a missing
  // reference is reported at the component's own entry.
  scope_ = desc.scope;
  const bool ownPrefab = checks_.required == LoadChecks::Required::PrefabOnItsOwn;
  checkRequired(desc.cls->type, erase(c), desc.cls->name + ".", JsonPath(*desc.pointer),
                ownPrefab ? &desc : nullptr);
}

// Descends into records and lists of records, lengthening the name as it goes: an unset field
// target in the third element of a list slots of class Door is reported as Door.slots[2].target.
// An empty list raises nothing, as only existing elements are looked at. The recursive calls pass
// null for leftToInstance, so a null written by a prefab excuses only a field of the component
// itself.
void Instantiator::checkRequired(const TypeDesc& type, void* owner, const std::string& where,
                                 const JsonPath& at, const ComponentDesc* leftToInstance) {
  // A field a prefab writes as null (not the check's own scene, scope 0).
  auto nullInPrefab = [&](const FieldDesc& f) {
    if (!leftToInstance) return false;
    for (const FieldValue& v : leftToInstance->fields) {
      if (v.field == &f && v.value->is_null() && t_.scopes[v.scope].file != t_.file) return true;
    }
    return false;
  };
  for (const FieldDesc& f : type.fields) {
    void* value = f.access(owner);
    const TypeDesc& t = *f.type;
    const std::string name = where + f.name;
    if (t.kind == Kind::Record) {
      checkRequired(t, value, name + ".", at, nullptr);
    } else if (t.kind == Kind::List) {
      for (std::size_t i = 0, n = t.list.size(value); i < n; ++i) {
        void* element = t.list.at(value, i);
        const std::string item = name + "[" + std::to_string(i) + "]";
        if (t.element->kind == Kind::Record) {
          checkRequired(*t.element, element, item + ".", at, nullptr);
        } else if (f.required() && t.element->ref.getHandle &&
                   t.element->ref.getHandle(element).isNull()) {
          fault(at, "required reference not set: " + item);
        }
      }
    } else if (f.required() && t.ref.getHandle && t.ref.getHandle(value).isNull() &&
               !nullInPrefab(f)) {
      fault(at, "required reference not set: " + name);
    }
  }
}

std::unique_ptr<Scene> Instantiator::build(std::string sceneName, int buildIndex,
                                           std::vector<ResolvedValue>& resolved) {
  resolving_ = &resolved;
  return make(std::move(sceneName), buildIndex);
}

// resolved has to come from a build of the same description. Nothing here rewinds next_ or empties
// objects_, so one Instantiator makes one scene.
std::unique_ptr<Scene> Instantiator::rebuild(std::string sceneName, int buildIndex,
                                             const std::vector<ResolvedValue>& resolved) {
  resolved_ = &resolved;
  return make(std::move(sceneName), buildIndex);
}

// A fault recorded along the way still yields a scene, while an exception drops the half-built one
// and returns null. A scene coming back therefore does not mean that issues_ is empty.
std::unique_ptr<Scene> Instantiator::make(std::string sceneName, int buildIndex) {
  auto scene = std::make_unique<Scene>(std::move(sceneName), buildIndex);
  try {
    createAssets(*scene);
    createObjects(*scene);
    if (!resolved_) paths_.freeze();
    writeAllFields();
  } catch (const std::exception& e) {
    // The exception may have come while any scope was current; scope 0 pins the report to the file
    // itself.
    scope_ = 0;
    std::string document;
    fault(JsonPath(document), std::string("the scene could not be built: ") + e.what());
    return nullptr;
  }
  return scene;
}

}  // namespace gw::loader
