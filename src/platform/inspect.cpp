/*
 * Turns a dotted path into a list of checked steps and later follows those steps through live
 * objects. compile() works on type descriptions alone and settles each step's kind, field or
 * index; read() hands the result to a Walker, which touches the actual values and reports what
 * only they can show, such as an unset reference or a short list. Callers find the starting type
 * and pointer through objectPartClass() and partOf(), or through the service list that
 * registerService() fills.
 */
#include "platform/inspect.h"

#include <algorithm>
#include <charconv>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace gw::inspect {
namespace {

// Built on first use, because GW_REGISTER_SERVICE adds to it while statics of other source files
// are being initialised, in no fixed order between them.
std::vector<ServiceInfo>& services() {
  static std::vector<ServiceInfo> all;
  return all;
}

// ObjectRef is left out, so a path can end on such a reference but not step through it.
bool isReference(Kind k) {
  return k == Kind::ComponentRef || k == Kind::AssetRef;
}

ValueKind kindOf(const TypeDesc& t) {
  switch (t.kind) {
    case Kind::Int:
    case Kind::Float:
    case Kind::Double:
      return ValueKind::Number;
    case Kind::String:
    case Kind::Enum:
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      return ValueKind::Text;
    case Kind::Bool:
      return ValueKind::Bool;
    case Kind::List:
      return ValueKind::List;
    default:
      return ValueKind::Other;
  }
}

const char* describeKind(const TypeDesc& t) {
  switch (kindOf(t)) {
    case ValueKind::Number:
      return "a number";
    case ValueKind::Text:
      return "a text";
    case ValueKind::Bool:
      return "true or false";
    default:
      return "a value";
  }
}

// The element's "name" field when it is a text; lists of such records can be indexed by name.
const FieldDesc* nameField(const TypeDesc& element) {
  if (element.kind != Kind::Record) return nullptr;
  const FieldDesc* f = element.findField("name");
  return f && f->type->kind == Kind::String ? f : nullptr;
}

// The whole text must be a number that fits: "12" gives 12, while "3x", "-1" and an overflowing
// number give nothing, and compile() then tries the step as a name.
std::optional<std::size_t> indexOf(std::string_view s) {
  std::size_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Follows one compiled path by recursion, one call per step. It serves a single run, since run()
// moves the result out.
class Walker {
 public:
  explicit Walker(const Path& path) : path_(path) {}

  Reading run(const TypeDesc& t, void* p) {
    walk(t, p, 0);
    return std::move(out_);
  }

 private:
  void fail(const PathStep& s, std::string why) { out_.error = s.upTo + " " + std::move(why); }

  void walk(const TypeDesc& t, void* p, std::size_t i) {
    if (i == path_.steps.size()) {
      out_.value = valueToJson(t, p);
      return;
    }
    const PathStep& s = path_.steps[i];
    const TypeDesc* type = &t;
    if (s.throughReference) {
      void* target = HandleTable::get(t.ref.getHandle(p));
      if (!target) {
        // Blames the step before, whose upTo is the path of the reference itself; this step's upTo
        // already names something beyond it. At the first step there is none before, hence the
        // general wording.
        out_.error = (i ? path_.steps[i - 1].upTo : std::string("the reference")) +
                     (t.ref.getHandle(p).isNull() ? " is not set" : " is gone");
        return;
      }
      p = target;
      type = &t.ref.target().type;
    }
    switch (s.kind) {
      case PathStep::Kind::Field:
        walk(*s.field->type, s.field->access(p), i + 1);
        return;
      case PathStep::Kind::Property:
        // The rest of the path is walked inside the callback, so the value is used only while
        // read() is still running and need not outlive it.
        s.property->read(p, [&](void* value) { walk(*s.property->type, value, i + 1); });
        return;
      case PathStep::Kind::Part: {
        const float* parts =
            type->kind == Kind::Vec3 ? &static_cast<Vec3*>(p)->x : &static_cast<Color*>(p)->r;
        out_.value = floatToJson(parts[s.index]);
        return;
      }
      case PathStep::Kind::Count:
        out_.value = type->list.size(p);
        return;
      case PathStep::Kind::Index: {
        std::size_t n = type->list.size(p);
        // Checked here because compile() sees only the list's type; the length can differ at each
        // read.
        if (s.index >= n) return fail(s, "is not there: the list has " + std::to_string(n));
        walk(*type->element, type->list.at(p, s.index), i + 1);
        return;
      }
      case PathStep::Kind::Named: {
        // Not null here: compile() makes a Named step only when the element type has a text "name"
        // field. If several elements share the name, the first one is taken.
        const FieldDesc* name = nameField(*type->element);
        for (std::size_t k = 0, n = type->list.size(p); k < n; ++k) {
          void* element = type->list.at(p, k);
          if (*static_cast<std::string*>(name->access(element)) == s.name) {
            walk(*type->element, element, i + 1);
            return;
          }
        }
        return fail(s, "is not there: no element has that name");
      }
    }
  }

  const Path& path_;
  Reading out_;
};

}  // namespace

// t is the type reached so far and becomes null after a vector or colour part or a count, which
// are plain numbers. For a list of records, "calls.2.name" becomes a Field step, an Index step
// with 2 and another Field step.
std::string compile(const TypeDesc& start, std::string_view dotted, Path& out) {
  out = Path{};
  if (dotted.empty()) return "expected a field name";
  const TypeDesc* t = &start;
  std::string upTo;
  std::size_t from = 0;
  // The <= lets a trailing dot be seen: for "a." the second round starts at 2, the size, and finds
  // an empty step. For "a" from becomes 2, past the size of 1, and the loop ends.
  while (from <= dotted.size()) {
    std::size_t dot = std::min(dotted.find('.', from), dotted.size());
    std::string_view seg = dotted.substr(from, dot - from);
    from = dot + 1;
    if (seg.empty()) return "an empty step in " + inQuotes(dotted);
    if (!t) return inQuotes(upTo) + " is a number and has no parts";
    PathStep s;
    upTo += (upTo.empty() ? "" : ".") + std::string(seg);
    s.upTo = upTo;
    // Followed only when another step comes after it, so a path that ends on a reference reads the
    // reference itself, as text.
    if (isReference(t->kind)) {
      s.throughReference = true;
      t = &t->ref.target().type;
    }
    switch (t->kind) {
      case Kind::Record:
        // Fields are tried first, so a field hides a property of the same name.
        if ((s.field = t->findField(seg))) {
          t = s.field->type;
        } else if ((s.property = t->findProperty(seg))) {
          s.kind = PathStep::Kind::Property;
          t = s.property->type;
        } else {
          return t->name + " has no field or property " + inQuotes(seg);
        }
        break;
      case Kind::Vec3:
      case Kind::Color: {
        // The letter's place in this string is the index walk() reads with, so it must keep the
        // order of the members: "z" gives 2, "a" gives 3.
        const std::string_view names = t->kind == Kind::Vec3 ? "xyz" : "rgba";
        std::size_t k = seg.size() == 1 ? names.find(seg[0]) : std::string_view::npos;
        if (k == std::string_view::npos) {
          return inQuotes(upTo.substr(0, upTo.size() - seg.size() - 1)) + " has the parts " +
                 (t->kind == Kind::Vec3 ? "x, y, z" : "r, g, b, a") + ", not " + inQuotes(seg);
        }
        s.kind = PathStep::Kind::Part;
        s.index = k;
        t = nullptr;
        break;
      }
      case Kind::List:
        // The order decides clashes: "count" is the length even if an element has that name, and
        // digits are an index before they are a name.
        if (seg == "count") {
          s.kind = PathStep::Kind::Count;
          t = nullptr;
        } else if (auto n = indexOf(seg)) {
          s.kind = PathStep::Kind::Index;
          s.index = *n;
          t = t->element;
        } else if (nameField(*t->element)) {
          s.kind = PathStep::Kind::Named;
          s.name = std::string(seg);
          t = t->element;
        } else {
          return inQuotes(seg) + " is no index of " + t->name + ": expected 0, 1, ... or count";
        }
        break;
      default:
        return inQuotes(upTo.substr(0, upTo.size() - seg.size() - 1)) + " is " + describeKind(*t) +
               " and has no parts";
    }
    out.steps.push_back(std::move(s));
  }
  out.kind = t ? kindOf(*t) : ValueKind::Number;
  return "";
}

// The path must have been compiled against this same start type: its steps hold that type's field
// and property descriptions, and the walk does not check them against owner again.
Reading read(const TypeDesc& start, void* owner, const Path& path) {
  return Walker(path).run(start, owner);
}

const ClassInfo* objectPartClass(std::string_view name) {
  if (name == "Transform") return &classInfoOf<Transform>();
  const ClassInfo* info = ClassRegistry::find(name);
  return info && info->category == ClassInfo::Category::Component ? info : nullptr;
}

void* partOf(GameObject& obj, const ClassInfo& part) {
  // The transform is not looked for among the components, so it is answered first. For other
  // classes the first component that matches is returned, even if the object has several.
  if (&part == &classInfoOf<Transform>()) return static_cast<void*>(&obj.transform());
  for (const auto& c : obj.components()) {
    if (part.isInstance(c.get())) return erase(*c);
  }
  return nullptr;
}

// Returns true only so that the macro can run it as the initialiser of a constant.
bool registerService(const ServiceInfo& info) {
  services().push_back(info);
  return true;
}

// With two services of one name the first registered is found. The pointer leads into the vector,
// so it holds only until another registration makes that grow.
const ServiceInfo* findService(std::string_view name) {
  for (const ServiceInfo& s : services()) {
    if (s.cls->name == name) return &s;
  }
  return nullptr;
}

}  // namespace gw::inspect
