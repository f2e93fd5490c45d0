/*
 * Turns reflected values into ordered JSON by switching on the kind in their type description.
 * Lists and records recurse: valueToJson takes each element in turn and hands records to
 * fieldsToJson, which calls it back for each field. References end the walk, because they are
 * written as a path or a name, so objects that refer to each other cannot make it loop.
 */
#include "platform/reflect_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/binding.h"
#include "platform/object.h"

namespace gw {
namespace {

using Json = ReflectedJson;

Json reference(const TypeDesc& t, const void* p) {
  Handle h = t.ref.getHandle(p);
  // A null handle gives JSON null, while a handle that is set but no longer resolves gives a
  // marker string, so a dump tells the two apart.
  if (h.isNull()) return nullptr;
  void* target = HandleTable::get(h);
  if (!target) return "<destroyed>";
  switch (t.kind) {
    case Kind::ObjectRef:
      return static_cast<GameObject*>(target)->path();
    case Kind::ComponentRef: {
      auto* c = static_cast<Component*>(target);
      return c->gameObject().path() + ":" + c->className();
    }
    default:
      return static_cast<Asset*>(target)->name();
  }
}

Json binding(const Binding& b) {
  if (!b.isSet()) return nullptr;
  Json j = Json::object();
  GameObject* target = b.target.tryGet();
  j["target"] = target ? Json(target->path()) : Json(nullptr);
  j["call"] = b.className + "." + b.operation;
  if (b.hasArg) {
    const ClassInfo* cls = ClassRegistry::find(b.className);
    const Operation* op = cls ? cls->findOperation(b.operation) : nullptr;
    // The argument kind comes from the operation's description. When the class or operation is not
    // registered, a non-empty string counts as a string argument and anything else is written as
    // the integer.
    ArgKind kind = op ? op->arg : (b.arg.s.empty() ? ArgKind::Int : ArgKind::String);
    if (kind == ArgKind::Float) {
      j["arg"] = floatToJson(b.arg.f);
    } else if (kind == ArgKind::String) {
      j["arg"] = b.arg.s;
    } else {
      j["arg"] = b.arg.i;
    }
  }
  return j;
}

}  // namespace

ReflectedJson floatToJson(float f) {
  // 3.0f goes out as 3. NaN fails the first test and infinity the second, and the bound keeps the
  // cast within int64_t.
  if (std::trunc(f) == f && std::abs(f) < 1e9f) return static_cast<int64_t>(f);
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  std::from_chars(buf, end, d);
  return d;
}

ReflectedJson vectorToJson(Vec3 v) {
  return Json::array({floatToJson(v.x), floatToJson(v.y), floatToJson(v.z)});
}

ReflectedJson valueToJson(const TypeDesc& t, void* p) {
  switch (t.kind) {
    case Kind::Bool:
      return *static_cast<bool*>(p);
    case Kind::Int:
      return *static_cast<int32_t*>(p);
    case Kind::Float:
      return floatToJson(*static_cast<float*>(p));
    case Kind::Double:
      return *static_cast<double*>(p);
    case Kind::String:
      return *static_cast<std::string*>(p);
    case Kind::Vec3:
      return vectorToJson(*static_cast<Vec3*>(p));
    case Kind::Color: {
      const Color& c = *static_cast<Color*>(p);
      return Json::array({floatToJson(c.r), floatToJson(c.g), floatToJson(c.b), floatToJson(c.a)});
    }
    case Kind::Enum: {
      int32_t v = t.getEnum(p);
      for (const auto& [name, n] : t.enumerators) {
        if (n == v) return name;
      }
      // A value without an enumerator is written as its number.
      return v;
    }
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      return reference(t, p);
    case Kind::List: {
      Json list = Json::array();
      for (std::size_t i = 0, n = t.list.size(p); i < n; ++i) {
        list.push_back(valueToJson(*t.element, t.list.at(p, i)));
      }
      return list;
    }
    case Kind::Record:
      return fieldsToJson(t, p);
    case Kind::Binding:
      return binding(*static_cast<Binding*>(p));
  }
  return nullptr;
}

ReflectedJson fieldsToJson(const TypeDesc& type, void* owner) {
  Json j = Json::object();
  for (const FieldDesc& f : type.fields)
    j[f.name] = valueToJson(*f.type, f.access(owner));
  return j;
}

}  // namespace gw
