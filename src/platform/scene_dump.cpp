#include "platform/scene_dump.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/binding.h"
#include "platform/reflect.h"

namespace gw {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers as integers, others as the shortest decimal that reads back as the float: 0.1f
// dumps as 0.1, not 0.10000000149011612.
Json tidy(float f) {
  if (std::trunc(f) == f && std::abs(f) < 1e9f) return static_cast<int64_t>(f);
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  std::from_chars(buf, end, d);
  return d;
}

Json vector(Vec3 v) {
  return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)});
}

Json reference(const TypeDesc& t, const void* p) {
  Handle h = t.ref.getHandle(p);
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
    ArgKind kind = op ? op->arg : (b.arg.s.empty() ? ArgKind::Int : ArgKind::String);
    if (kind == ArgKind::Float) {
      j["arg"] = tidy(b.arg.f);
    } else if (kind == ArgKind::String) {
      j["arg"] = b.arg.s;
    } else {
      j["arg"] = b.arg.i;
    }
  }
  return j;
}

Json fields(const TypeDesc& type, void* owner);

Json value(const TypeDesc& t, void* p) {
  switch (t.kind) {
    case Kind::Bool:
      return *static_cast<bool*>(p);
    case Kind::Int:
      return *static_cast<int32_t*>(p);
    case Kind::Float:
      return tidy(*static_cast<float*>(p));
    case Kind::Double:
      return *static_cast<double*>(p);
    case Kind::String:
      return *static_cast<std::string*>(p);
    case Kind::Vec3:
      return vector(*static_cast<Vec3*>(p));
    case Kind::Color: {
      const Color& c = *static_cast<Color*>(p);
      return Json::array({tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)});
    }
    case Kind::Enum: {
      int32_t v = t.getEnum(p);
      for (const auto& [name, n] : t.enumerators) {
        if (n == v) return name;
      }
      return v;
    }
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      return reference(t, p);
    case Kind::List: {
      Json list = Json::array();
      for (std::size_t i = 0, n = t.list.size(p); i < n; ++i) {
        list.push_back(value(*t.element, t.list.at(p, i)));
      }
      return list;
    }
    case Kind::Record:
      return fields(t, p);
    case Kind::Binding:
      return binding(*static_cast<Binding*>(p));
  }
  return nullptr;
}

Json fields(const TypeDesc& type, void* owner) {
  Json j = Json::object();
  for (const FieldDesc& f : type.fields)
    j[f.name] = value(*f.type, f.access(owner));
  return j;
}

Json object(const GameObject& o) {
  Json j = Json::object();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  const Transform& t = o.transform();
  j["position"] = vector(t.localPosition());
  j["rotation"] = vector(t.localEulerAngles());
  j["scale"] = vector(t.localScale());
  Json components = Json::array();
  for (const auto& c : o.components()) {
    Json cj = Json::object();
    cj["type"] = c->className();
    cj["enabled"] = c->enabled();
    // Field accessors take the owner as mutable storage; the dump only reads through them.
    Json values = fields(c->classInfo().type, erase(const_cast<Component&>(*c)));
    cj.update(values);
    components.push_back(std::move(cj));
  }
  j["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& child : o.children()) {
    if (!child->isDestroyed()) children.push_back(object(*child));
  }
  j["children"] = std::move(children);
  return j;
}

bool isFlat(const Json& array) {
  for (const Json& e : array) {
    if (e.is_structured()) return false;
  }
  return true;
}

// Objects and lists of structured values one entry a line; short flat lists on one line.
void write(const Json& v, int indent, std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  if (v.is_object() && !v.empty()) {
    out += "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      out += first ? "" : ",\n";
      first = false;
      out += pad + Json(it.key()).dump() + ": ";
      write(it.value(), indent + 2, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
  } else if (v.is_array() && !v.empty() && !isFlat(v)) {
    out += "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      out += i ? ",\n" : "";
      out += pad;
      write(v[i], indent + 2, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
  } else if (v.is_array()) {
    out += "[";
    for (std::size_t i = 0; i < v.size(); ++i)
      out += (i ? ", " : "") + v[i].dump();
    out += "]";
  } else {
    out += v.dump();
  }
}

}  // namespace

std::string dumpScene(const Scene& scene) {
  Json j = Json::object();
  j["scene"] = scene.name();
  Json assets = Json::array();
  for (const auto& a : scene.assets()) {
    Json aj = Json::object();
    aj["type"] = a->classInfo().name;
    aj["name"] = a->name();
    aj.update(fields(a->classInfo().type, erase(const_cast<Asset&>(*a))));
    assets.push_back(std::move(aj));
  }
  j["assets"] = std::move(assets);
  Json objects = Json::array();
  for (const auto& o : scene.root().children()) {
    if (!o->isDestroyed()) objects.push_back(object(*o));
  }
  j["objects"] = std::move(objects);
  std::string out;
  write(j, 0, out);
  out += "\n";
  return out;
}

}  // namespace gw
