// Field and operation reflection. Each component, asset and record type describes itself once in
// a static describe(ClassBuilder<T>&): its fields by name, its named operations, its sequences
// started by name. That one description drives scene loading, validation, reference naming and
// the debug dump.
//
//   void Crane::describe(gw::ClassBuilder<Crane>& c) {
//     c.doc("Swings the jib while the player holds the lever.").modes("tunnel")
//         .player("untouched").ends("calls UiManager.LevelComplete when the load lands");
//     c.field("jib", &Crane::jib, gw::kRequired, "the part that swings");
//     c.field("hook", &Crane::hook, gw::when("lowering is on"), "lowered on Lower");
//     c.field("lowering", &Crane::lowering, "whether Lower moves the hook");
//     c.property("swinging", &Crane::swinging);
//     c.op("Lower", &Crane::Lower);
//     c.sequence("Swing", &Crane::Swing);
//   }
//   GW_REGISTER(Crane)
//
// The text lines are what `groundworks describe` prints for level authors: one for the class
// (what it does, in which modes it acts, what it does to the player's vehicle, how it ends) and
// one for each field. Every reference a component reads is either required or says, with when(),
// under which condition it is read.
//
// A property is a read-only value computed by a getter (a transform's Euler angles, whether a
// sound plays): scripts and tools read it like a field, scene data never sets it.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/sequence.h"

namespace gw {

template <class T>
class Ref;

enum class Kind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vec3,
  Color,
  Enum,
  ObjectRef,     // Ref<GameObject>, Ref<Transform>
  ComponentRef,  // Ref<SomeComponent>
  AssetRef,      // Ref<SomeAsset>
  List,          // std::vector<T>
  Record,        // a struct with describe()
  Binding,       // a control's call of a named operation
};

struct TypeDesc;
struct ClassInfo;

enum FieldFlags : uint32_t {
  kConfigurable = 1,  // scene data may set it
  kCodeOwned = 0,     // reflected for the debug dump only; scene data may not set it
  // A reference that the component's steps use without a test: a placed component must have it
  // set (check-scenes reports it when not). Implies kConfigurable.
  kRequired = 2 | kConfigurable,
  // Code-owned and read from the wall clock, so it differs between runs that play alike (a
  // frame-rate cap's deadline, say): the state digest leaves it out.
  kWallClock = 4,
  // A reference to an object that the code activates: check-scenes reports it active in the
  // scene file (a level's root left active shows beside the chosen one). Implies kConfigurable.
  kInactiveAtStart = 8 | kConfigurable,
};

// A reference that a component reads only under a condition, which the text says ("secondTrigger
// is off"): check-scenes leaves it to the author. Configurable.
struct ReadWhen {
  const char* condition;
};
inline ReadWhen when(const char* condition) {
  return ReadWhen{condition};
}

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  std::function<void*(void*)> access;  // owner (erased as in unerase) -> field storage
  uint32_t flags = kConfigurable;
  std::string readWhen;  // for a reference read only under a condition: the condition
  std::string doc;       // one line for authors
  // For a reference: the classes of the components the code takes from the object it points to,
  // which check-scenes looks for there.
  std::vector<std::string> needs;
  // For a string naming a file of the assets folder: the fault of a value ("" when it is good),
  // reported by the loader at the value.
  std::string (*checkFile)(const std::filesystem::path& assetsDir,
                           const std::string& value) = nullptr;
  // For a number: the least value its code takes, which check-scenes holds scene data to.
  std::optional<double> atLeast;
  bool configurable() const { return (flags & kConfigurable) != 0; }
  bool required() const { return (flags & kRequired) == kRequired; }
  bool wallClock() const { return (flags & kWallClock) != 0; }
  bool inactiveAtStart() const { return (flags & kInactiveAtStart) == kInactiveAtStart; }
};

struct PropertyDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  // Reads the value of the owner (erased as in unerase) and hands `use` a pointer to it, valid
  // for that call.
  std::function<void(void* owner, const std::function<void(void*)>& use)> read;
};

// Operations on a reference field, so the loader can fill it without knowing T.
struct RefOps {
  const ClassInfo& (*target)() = nullptr;  // the referenced class; null for object references
  Handle (*getHandle)(const void* ref) = nullptr;
  void (*setHandle)(void* ref, Handle h) = nullptr;
  void (*bindSite)(void* ref, const char* cls, const char* field, const Component* owner) = nullptr;
};

struct ListOps {
  std::size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;
  void* (*at)(void* list, std::size_t i) = nullptr;
};

struct TypeDesc {
  Kind kind = Kind::Int;
  std::string name;
  std::vector<FieldDesc> fields;                             // Record
  std::vector<PropertyDesc> properties;                      // Record: read-only values
  const TypeDesc* element = nullptr;                         // List
  ListOps list;                                              // List
  std::vector<std::pair<std::string, int32_t>> enumerators;  // Enum
  void (*setEnum)(void*, int32_t) = nullptr;                 // Enum
  int32_t (*getEnum)(const void*) = nullptr;                 // Enum
  RefOps ref;                                                // ObjectRef, ComponentRef, AssetRef
  // Record: the places in `fields` of those that can hold a reference, and of those that can hold
  // one in a list element, so that telling references their sites passes over the others.
  std::vector<uint32_t> referenceFields;
  std::vector<uint32_t> listedReferenceFields;
  const FieldDesc* findField(std::string_view n) const;
  const PropertyDesc* findProperty(std::string_view n) const;
};

enum class ArgKind { None, Int, Float, String };
const char* toString(ArgKind k);

struct OpArg {
  int32_t i = 0;
  float f = 0;
  std::string s;
};

struct Operation {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct SequenceDesc {
  std::string name;
  std::function<Task(Component&)> make;
};

// What `groundworks describe` says of a class besides its fields; empty where not written.
struct ClassDoc {
  std::string summary;  // what it is and does
  std::string modes;    // the modes in which it acts
  std::string player;   // what it does to GameMaster's player
  std::string ends;     // how its work ends (the level, a step, nothing)
};

struct ClassInfo {
  enum class Category { Record, Component, Asset };

  std::string name;
  ClassDoc doc;
  // The tags its code compares an object's tag with: check-scenes reports a tag in scene data
  // that no class compares.
  std::vector<std::string> comparedTags;
  // The components its code takes from its own object: check-scenes reports an object that
  // places it without them.
  std::vector<std::string> besides;
  Category category = Category::Record;
  uint32_t typeIndex = 0;  // dense among component classes, for grouping per-frame lists
  TypeDesc type;           // Kind::Record with the fields
  std::unique_ptr<Component> (*createComponent)() = nullptr;  // null for abstract classes
  std::unique_ptr<Asset> (*createAsset)() = nullptr;
  bool (*isInstance)(const void* componentOrAsset) = nullptr;  // Component* or Asset*
  std::vector<Operation> operations;
  std::vector<SequenceDesc> sequences;
  uint32_t listedHooks = 0;  // bit per ListedHook

  const Operation* findOperation(std::string_view n) const;
  const SequenceDesc* findSequence(std::string_view n) const;
  bool listens(ListedHook h) const { return (listedHooks >> h) & 1u; }
};

class ClassRegistry {
 public:
  // `source` is the file that registers the class, so tools can tell the runtime's classes from
  // the game's.
  static bool add(const ClassInfo& info, const char* source = "");
  static const char* sourceOf(const ClassInfo& info);
  static const ClassInfo* find(std::string_view name);
  static const std::vector<const ClassInfo*>& all();
  static uint32_t nextComponentIndex();
};

template <class T>
T* unerase(void* p) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(static_cast<Component*>(p));
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    return static_cast<T*>(static_cast<Asset*>(p));
  } else {
    return static_cast<T*>(p);
  }
}

// The erased pointer that field accessors of a class expect.
inline void* erase(Component& c) {
  return static_cast<void*>(&c);
}
inline void* erase(Asset& a) {
  return static_cast<void*>(&a);
}

template <class T>
struct TypeOf;  // TypeOf<T>::get() -> const TypeDesc&
template <class T>
const TypeDesc& typeOf() {
  return TypeOf<T>::get();
}

template <class T>
const ClassInfo& classInfoOf();

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& field(const char* name, M C::*member,
                                                       uint32_t flags = kConfigurable,
                                                       const char* doc = "") {
    info_.type.fields.push_back(
        FieldDesc{name,
                  &typeOf<M>(),
                  [member](void* p) -> void* { return &(static_cast<C*>(unerase<T>(p))->*member); },
                  flags,
                  "",
                  doc,
                  {},
                  nullptr,
                  std::nullopt});
    return *this;
  }
  template <class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& field(const char* name, M C::*member,
                                                       const char* doc) {
    return field(name, member, kConfigurable, doc);
  }
  template <class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& field(const char* name, M C::*member,
                                                       ReadWhen read, const char* doc) {
    field(name, member, kConfigurable, doc);
    info_.type.fields.back().readWhen = read.condition;
    return *this;
  }

  // The components the code takes from the object the last field points to.
  ClassBuilder& needs(std::initializer_list<const char*> classes) {
    for (const char* c : classes)
      info_.type.fields.back().needs.emplace_back(c);
    return *this;
  }
  // The least value of the last field, a number (FieldDesc::atLeast).
  ClassBuilder& atLeast(double least) {
    info_.type.fields.back().atLeast = least;
    return *this;
  }
  // The check of the last field's value against the assets folder (FieldDesc::checkFile).
  ClassBuilder& checkedBy(std::string (*check)(const std::filesystem::path&, const std::string&)) {
    info_.type.fields.back().checkFile = check;
    return *this;
  }
  // The components the code takes from the component's own object (ClassInfo::besides).
  ClassBuilder& besides(std::initializer_list<const char*> classes) {
    for (const char* c : classes)
      info_.besides.emplace_back(c);
    return *this;
  }
  ClassBuilder& comparesTag(const char* tag) {
    info_.comparedTags.emplace_back(tag);
    return *this;
  }

  ClassBuilder& doc(const char* summary) {
    info_.doc.summary = summary;
    return *this;
  }
  ClassBuilder& modes(const char* modes) {
    info_.doc.modes = modes;
    return *this;
  }
  ClassBuilder& player(const char* player) {
    info_.doc.player = player;
    return *this;
  }
  ClassBuilder& ends(const char* ends) {
    info_.doc.ends = ends;
    return *this;
  }

  template <class R, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& property(const char* name,
                                                          R (C::*getter)() const) {
    return addProperty<std::remove_cvref_t<R>>(name, [getter](C& c) { return (c.*getter)(); });
  }
  template <class R, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& property(const char* name, R (C::*getter)()) {
    return addProperty<std::remove_cvref_t<R>>(name, [getter](C& c) { return (c.*getter)(); });
  }

  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& op(const char* name, void (C::*fn)()) {
    return addOp(name, ArgKind::None,
                 [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& op(const char* name, void (C::*fn)(int32_t)) {
    return addOp(name, ArgKind::Int,
                 [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); });
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& op(const char* name, void (C::*fn)(float)) {
    return addOp(name, ArgKind::Float,
                 [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.f); });
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& op(const char* name,
                                                    void (C::*fn)(const std::string&)) {
    return addOp(name, ArgKind::String,
                 [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
  }

  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& sequence(const char* name, Task (C::*fn)()) {
    info_.sequences.push_back(
        SequenceDesc{name, [fn](Component& c) -> Task { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  // Takes over a base class's fields, operations and sequences.
  template <class B>
  requires std::is_base_of_v<B, T> ClassBuilder& inherit() {
    const ClassInfo& b = classInfoOf<B>();
    for (const FieldDesc& f : b.type.fields) {
      FieldDesc copy = f;
      // The base accessor expects the erased pointer of a B; ours is of a T.
      copy.access = [base = f.access](void* p) -> void* {
        B* asBase = unerase<T>(p);
        if constexpr (std::is_base_of_v<Component, B>) {
          return base(static_cast<void*>(static_cast<Component*>(asBase)));
        } else if constexpr (std::is_base_of_v<Asset, B>) {
          return base(static_cast<void*>(static_cast<Asset*>(asBase)));
        } else {
          return base(static_cast<void*>(asBase));
        }
      };
      info_.type.fields.push_back(std::move(copy));
    }
    for (const PropertyDesc& prop : b.type.properties) {
      PropertyDesc copy = prop;
      copy.read = [base = prop.read](void* p, const std::function<void(void*)>& use) {
        B* asBase = unerase<T>(p);
        if constexpr (std::is_base_of_v<Component, B>) {
          base(static_cast<void*>(static_cast<Component*>(asBase)), use);
        } else if constexpr (std::is_base_of_v<Asset, B>) {
          base(static_cast<void*>(static_cast<Asset*>(asBase)), use);
        } else {
          base(static_cast<void*>(asBase), use);
        }
      };
      info_.type.properties.push_back(std::move(copy));
    }
    for (const Operation& o : b.operations)
      info_.operations.push_back(o);
    for (const SequenceDesc& s : b.sequences)
      info_.sequences.push_back(s);
    return *this;
  }

 private:
  template <class V, class Get>
  ClassBuilder& addProperty(const char* name, Get get) {
    info_.type.properties.push_back(
        PropertyDesc{name, &typeOf<V>(), [get](void* p, const std::function<void(void*)>& use) {
                       V value = get(*unerase<T>(p));
                       use(&value);
                     }});
    return *this;
  }
  ClassBuilder& addOp(const char* name, ArgKind kind,
                      std::function<void(Component&, const OpArg&)> fn) {
    info_.operations.push_back(Operation{name, kind, std::move(fn)});
    return *this;
  }
  ClassInfo& info_;
};

template <class T>
concept Describable = requires(ClassBuilder<T>& b) {
  T::describe(b);
};

namespace detail {

template <class T>
uint32_t listedHooksOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) {
    m |= 1u << kHookUpdate;
  }
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) {
    m |= 1u << kHookFixedUpdate;
  }
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) {
    m |= 1u << kHookLateUpdate;
  }
  return m;
}

std::string demangledName(const char* mangled);
// Fills a described record's referenceFields and listedReferenceFields.
void indexReferenceFields(TypeDesc& record);

}  // namespace detail

// The class's description, built on first use. Its name is the unqualified C++ class name.
template <class T>
const ClassInfo& classInfoOf() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = detail::demangledName(typeid(T).name());
    i.type.kind = Kind::Record;
    i.type.name = i.name;
    if constexpr (std::is_base_of_v<Component, T>) {
      i.category = ClassInfo::Category::Component;
      i.typeIndex = ClassRegistry::nextComponentIndex();
      i.listedHooks = detail::listedHooksOf<T>();
      i.isInstance = [](const void* p) {
        return dynamic_cast<const T*>(static_cast<const Component*>(p)) != nullptr;
      };
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        i.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      }
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      i.category = ClassInfo::Category::Asset;
      i.isInstance = [](const void* p) {
        return dynamic_cast<const T*>(static_cast<const Asset*>(p)) != nullptr;
      };
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        i.createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
      }
    }
    if constexpr (Describable<T>) {
      ClassBuilder<T> b(i);
      T::describe(b);
    }
    detail::indexReferenceFields(i.type);
    return i;
  }();
  return info;
}

// Records (plain structs with describe) reflect as their class description's type.
template <class T>
requires Describable<T> &&
    (!std::is_base_of_v<Component, T>)&&(!std::is_base_of_v<Asset, T>)struct TypeOf<T> {
  static const TypeDesc& get() { return classInfoOf<T>().type; }
};

#define GW_DECLARE_PRIMITIVE_TYPE(T) \
  template <>                        \
  struct TypeOf<T> {                 \
    static const TypeDesc& get();    \
  };
GW_DECLARE_PRIMITIVE_TYPE(bool)
GW_DECLARE_PRIMITIVE_TYPE(int32_t)
GW_DECLARE_PRIMITIVE_TYPE(float)
GW_DECLARE_PRIMITIVE_TYPE(double)
GW_DECLARE_PRIMITIVE_TYPE(std::string)
GW_DECLARE_PRIMITIVE_TYPE(Vec3)
GW_DECLARE_PRIMITIVE_TYPE(Color)
#undef GW_DECLARE_PRIMITIVE_TYPE

// Enumerations: specialise EnumTraits with the value names, e.g.
//   template <> struct gw::EnumTraits<Modes> {
//     static constexpr std::pair<const char*, Modes> values[] = {{"a", Modes::a}, ...};
//   };
template <class E>
struct EnumTraits;

template <class E>
requires std::is_enum_v<E> && requires {
  EnumTraits<E>::values;
}
struct TypeOf<E> {
  static const TypeDesc& get() {
    static const TypeDesc d = [] {
      TypeDesc t;
      t.kind = Kind::Enum;
      t.name = detail::demangledName(typeid(E).name());
      for (const auto& [n, v] : EnumTraits<E>::values)
        t.enumerators.emplace_back(n, int32_t(v));
      t.setEnum = [](void* p, int32_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
      t.getEnum = [](const void* p) { return static_cast<int32_t>(*static_cast<const E*>(p)); };
      return t;
    }();
    return d;
  }
};

template <class E>
struct TypeOf<std::vector<E>> {
  static const TypeDesc& get() {
    static const TypeDesc d = [] {
      TypeDesc t;
      t.kind = Kind::List;
      t.element = &typeOf<E>();
      t.name = "list of " + t.element->name;
      t.list.size = [](const void* p) { return static_cast<const std::vector<E>*>(p)->size(); };
      t.list.resize = [](void* p, std::size_t n) { static_cast<std::vector<E>*>(p)->resize(n); };
      t.list.at = [](void* p, std::size_t i) -> void* {
        return &(*static_cast<std::vector<E>*>(p))[i];
      };
      return t;
    }();
    return d;
  }
};

template <class T>
struct TypeOf<Ref<T>> {
  static const TypeDesc& get() {
    static const TypeDesc d = [] {
      TypeDesc t;
      if constexpr (std::is_base_of_v<Component, T>) {
        t.kind = Kind::ComponentRef;
        t.ref.target = &classInfoOf<T>;
      } else if constexpr (std::is_base_of_v<Asset, T>) {
        t.kind = Kind::AssetRef;
        t.ref.target = &classInfoOf<T>;
      } else {
        t.kind = Kind::ObjectRef;
      }
      t.name = "reference to " + detail::demangledName(typeid(T).name());
      t.ref.getHandle = [](const void* p) { return static_cast<const Ref<T>*>(p)->handle(); };
      t.ref.setHandle = [](void* p, Handle h) { static_cast<Ref<T>*>(p)->setHandle(h); };
      t.ref.bindSite = [](void* p, const char* cls, const char* field, const Component* owner) {
        static_cast<Ref<T>*>(p)->bindSite(cls, field, owner);
      };
      return t;
    }();
    return d;
  }
};

// Walks a value's fields and tells every reference which class, field and component own it.
void bindReferenceSites(void* value, const TypeDesc& type, const char* className,
                        const Component* owner);
// The same for the references in list elements only: for lists filled after their owner was
// bound, whose other references keep the sites they were told.
void bindListedReferenceSites(void* value, const TypeDesc& type, const char* className,
                              const Component* owner);

}  // namespace gw

#define GW_REGISTER(T)                                            \
  namespace {                                                     \
  [[maybe_unused]] const bool gw_registered_##T =                 \
      ::gw::ClassRegistry::add(::gw::classInfoOf<T>(), __FILE__); \
  }
