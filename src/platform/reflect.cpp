/*
 * Keeps the process-wide list of described classes and supplies the non-template half of
 * reflection: lookups by name, readable type names, primitive type descriptions and the walk that
 * tells references their site. Descriptions built by the header's templates are registered here by
 * pointer. Each record's reference fields are indexed once, after it is described, and the later
 * binding walks follow those indexes instead of visiting every field.
 */
#include "platform/reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/log.h"

namespace gw {
namespace {

// Holds plain pointers, so a registered ClassInfo must outlive all lookups; classInfoOf meets this
// with function-local statics.
struct Registry {
  std::vector<const ClassInfo*> all;
  std::vector<const char*> sources;  // by the place in `all`
  uint32_t nextIndex = 0;
};

// GW_REGISTER adds classes from static initialisers in other translation units, whose order is
// unspecified. Building the registry on first call makes it ready for whichever runs first.
Registry& registry() {
  static Registry r;
  return r;
}

TypeDesc primitive(Kind k, const char* name) {
  TypeDesc t;
  t.kind = k;
  t.name = name;
  return t;
}

}  // namespace

const FieldDesc* TypeDesc::findField(std::string_view n) const {
  for (const FieldDesc& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const PropertyDesc* TypeDesc::findProperty(std::string_view n) const {
  for (const PropertyDesc& p : properties) {
    if (p.name == n) return &p;
  }
  return nullptr;
}

const char* toString(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

const Operation* ClassInfo::findOperation(std::string_view n) const {
  for (const Operation& o : operations) {
    if (o.name == n) return &o;
  }
  return nullptr;
}

const SequenceDesc* ClassInfo::findSequence(std::string_view n) const {
  for (const SequenceDesc& s : sequences) {
    if (s.name == n) return &s;
  }
  return nullptr;
}

// Adding the same ClassInfo again succeeds and keeps its first source. A different one with a name
// already present is logged and refused, so a name finds at most one class.
bool ClassRegistry::add(const ClassInfo& info, const char* source) {
  Registry& r = registry();
  for (const ClassInfo* c : r.all) {
    if (c == &info) return true;
    if (c->name == info.name) {
      Log::error("two classes are registered under the name " + info.name);
      return false;
    }
  }
  r.all.push_back(&info);
  r.sources.push_back(source);
  return true;
}

const char* ClassRegistry::sourceOf(const ClassInfo& info) {
  const Registry& r = registry();
  for (std::size_t i = 0; i < r.all.size(); ++i) {
    if (r.all[i] == &info) return r.sources[i];
  }
  return "";
}

const ClassInfo* ClassRegistry::find(std::string_view name) {
  for (const ClassInfo* c : registry().all) {
    if (c->name == name) return c;
  }
  return nullptr;
}

const std::vector<const ClassInfo*>& ClassRegistry::all() {
  return registry().all;
}

// Drawn when a component's description is first built, not when it is registered, so the numbers
// follow description order and need not match places in `all`.
uint32_t ClassRegistry::nextComponentIndex() {
  return registry().nextIndex++;
}

namespace detail {

std::string demangledName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter; on failure the
  // mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                           std::free);
  std::string full = status == 0 && d ? d.get() : mangled;
  // The unqualified name: drop namespaces, keep template arguments whole.
  int depth = 0;
  std::size_t cut = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char ch = full[i];
    if (ch == '<') ++depth;
    if (ch == '>') --depth;
    // Only a "::" outside template brackets moves the cut. For "gw::Ref<gw::Crane>" the first one
    // sets cut to 4 and the one inside the brackets is ignored, leaving "Ref<gw::Crane>".
    if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace detail

#define GW_DEFINE_PRIMITIVE_TYPE(T, K, NAME)            \
  const TypeDesc& TypeOf<T>::get() {                    \
    static const TypeDesc d = primitive(Kind::K, NAME); \
    return d;                                           \
  }
GW_DEFINE_PRIMITIVE_TYPE(bool, Bool, "bool")
GW_DEFINE_PRIMITIVE_TYPE(int32_t, Int, "int")
GW_DEFINE_PRIMITIVE_TYPE(float, Float, "float")
GW_DEFINE_PRIMITIVE_TYPE(double, Double, "double")
GW_DEFINE_PRIMITIVE_TYPE(std::string, String, "string")
GW_DEFINE_PRIMITIVE_TYPE(Vec3, Vec3, "vector")
GW_DEFINE_PRIMITIVE_TYPE(Color, Color, "colour")
#undef GW_DEFINE_PRIMITIVE_TYPE

namespace {

// Which references a walk tells their site: all of them, or only those in list elements (a list
// filled after its owner was bound has new, unbound elements; the rest keep their sites).
enum class Sites { All, InLists };

// Whether a value of the type can hold such a reference; others are passed over without reaching
// their storage (a call through the field's accessor each). A record's fields are indexed when it
// is described, so a record is known by its index.
bool holdsReferences(const TypeDesc& type, Sites sites) {
  switch (type.kind) {
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      return sites == Sites::All;
    case Kind::List:
      // Whatever reference an element holds lies in a list by definition, so the search widens to
      // All from here down.
      return holdsReferences(*type.element, Sites::All);
    case Kind::Record:
      return !(sites == Sites::All ? type.referenceFields : type.listedReferenceFields).empty();
    default:
      return false;
  }
}

void bindFields(void* value, const TypeDesc& type, const char* className, const Component* owner,
                Sites sites);

// Binds one value, recursing with bindFields through records and lists. List elements report the
// name of the field that holds the list, while references inside a record report the record's own
// type name and field instead of the outer class.
void bindValue(void* value, const TypeDesc& type, const char* className, const char* field,
               const Component* owner, Sites sites) {
  switch (type.kind) {
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      if (sites == Sites::All) type.ref.bindSite(value, className, field, owner);
      break;
    case Kind::Record:
      bindFields(value, type, type.name.c_str(), owner, sites);
      break;
    case Kind::List:
      for (std::size_t i = 0, n = type.list.size(value); i < n; ++i) {
        bindValue(type.list.at(value, i), *type.element, className, field, owner, Sites::All);
      }
      break;
    default:
      break;
  }
}

void bindFields(void* value, const TypeDesc& type, const char* className, const Component* owner,
                Sites sites) {
  for (uint32_t k : sites == Sites::All ? type.referenceFields : type.listedReferenceFields) {
    const FieldDesc& f = type.fields[k];
    // Ref stores these name pointers without copying the text, so the description's strings must
    // stay alive and unchanged as long as the references do.
    bindValue(f.access(value), *f.type, className, f.name.c_str(), owner, sites);
  }
}

}  // namespace

// Must run after all fields are added, and the types of those fields must already be indexed,
// since a nested record is judged by its own index. A plain Ref field enters only the first list;
// a vector of Ref enters both; a vector of int enters neither.
void detail::indexReferenceFields(TypeDesc& record) {
  for (std::size_t k = 0; k < record.fields.size(); ++k) {
    const TypeDesc& t = *record.fields[k].type;
    if (holdsReferences(t, Sites::All)) record.referenceFields.push_back(static_cast<uint32_t>(k));
    if (holdsReferences(t, Sites::InLists)) {
      record.listedReferenceFields.push_back(static_cast<uint32_t>(k));
    }
  }
}

// `value` must be the erased pointer that the type's field accessors expect, and `type` a record
// whose fields are indexed; with empty indexes nothing is bound.
void bindReferenceSites(void* value, const TypeDesc& type, const char* className,
                        const Component* owner) {
  bindFields(value, type, className, owner, Sites::All);
}

void bindListedReferenceSites(void* value, const TypeDesc& type, const char* className,
                              const Component* owner) {
  bindFields(value, type, className, owner, Sites::InLists);
}

}  // namespace gw
