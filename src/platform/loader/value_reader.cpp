/*
 * Works in two steps: resolveValue checks a piece of JSON against a type description and turns it
 * into a ResolvedValue tree, and writeValue later copies that tree into real storage. Objects,
 * components and assets are held in the tree as places, not handles, so one tree can be written
 * into several built scenes, each with its own ValueTargets. A fault goes to the ValueResolver
 * with the JSON path it occurred at, and the reader hands back a default ResolvedValue. Its op is
 * Keep, which writeValue skips, so a bad value leaves its storage alone while its siblings are
 * still read. Lists and records recurse through the same two functions.
 */
#include "platform/loader/value_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/binding.h"
#include "platform/loader/json_text.h"

namespace gw::loader {
namespace {

using nlohmann::json;

// Serves two messages: the expected-kind text and the unknown-name fault of readEnum.
std::string enumeratorList(const TypeDesc& t) {
  std::string s;
  for (const auto& [name, value] : t.enumerators) {
    s += s.empty() ? "" : ", ";
    s += name;
  }
  return s;
}

// Gives a phrase that completes "wrong kind: expected ...". When a reader below starts to accept
// another form of a kind, this wording has to change with it.
std::string expected(const TypeDesc& t) {
  switch (t.kind) {
    case Kind::Bool:
      return "true or false";
    case Kind::Int:
      return "an integer";
    case Kind::Float:
    case Kind::Double:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Vec3:
      return "a vector [x, y, z] (or [x, y])";
    case Kind::Color:
      return "a colour [r, g, b] or [r, g, b, a]";
    case Kind::Enum:
      return "one of " + enumeratorList(t) + " (or its number)";
    case Kind::ObjectRef:
      return "an object path or null";
    case Kind::ComponentRef:
      return "an object path, \"path:Class\" or null";
    case Kind::AssetRef:
      return "an asset name or null";
    case Kind::List:
      return "an array";
    case Kind::Record:
      return "an object with the fields of " + t.name;
    case Kind::Binding:
      return "a binding {\"target\": path, \"call\": \"Class.Operation\"}";
  }
  return "?";
}

// Only reports. The caller still has to return a default ResolvedValue itself, so that the storage
// is kept.
void wrongKind(const json& v, const TypeDesc& t, const JsonPath& at, ValueResolver& r) {
  r.fault(at, "wrong kind: expected " + expected(t) + ", got " + describeJson(v));
}

// An int32 from an integer, or from a number with no fraction; else why not.
bool toInt32(const json& v, int32_t& out, std::string& why) {
  constexpr auto lo = std::numeric_limits<int32_t>::min();
  constexpr auto hi = std::numeric_limits<int32_t>::max();
  bool inRange = false;
  if (v.is_number_unsigned()) {
    // Unsigned is tested first because is_number_integer is true for unsigned values too. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range test.
    inRange = v.get<uint64_t>() <= static_cast<uint64_t>(hi);
  } else if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    inRange = i >= lo && i <= hi;
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // 3.0 is taken as 3 and 3.5 is refused. Infinity equals its own truncation, so it needs the
    // separate finite test.
    if (!std::isfinite(d) || d != std::trunc(d)) {
      why = "wrong kind: expected an integer, got " + describeJson(v);
      return false;
    }
    // Exact, since a double holds both int32_t limits without rounding.
    inRange = d >= lo && d <= hi;
  } else {
    why = "wrong kind: expected an integer, got " + describeJson(v);
    return false;
  }
  if (!inRange) {
    // readArgument recognises this case by the leading words "out of range", so they must stay at
    // the start of the message.
    why = "out of range: " + v.dump() + " does not fit an integer field (" + std::to_string(lo) +
          " to " + std::to_string(hi) + ")";
    return false;
  }
  // The casts come after the range check because converting a double that does not fit an int32_t
  // is undefined behaviour.
  out = v.is_number_float() ? static_cast<int32_t>(v.get<double>())
                            : static_cast<int32_t>(v.get<int64_t>());
  return true;
}

// Two or three numbers for a vector, three or four for a colour.
bool readFloats(const json& v, std::size_t minCount, std::size_t maxCount, float* out,
                const TypeDesc& t, const JsonPath& at, ValueResolver& r) {
  // The size limit also protects `out`, which must have room for maxCount floats. Elements the
  // array leaves out are not written, so the caller's preset values stand.
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
    wrongKind(v, t, at, r);
    return false;
  }
  bool ok = true;
  // Goes on after a bad element, so that one pass reports each faulty number under its own index.
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string why;
    if (!toFloat(v[i], out[i], why)) {
      r.fault(JsonPath(at, i), why);
      ok = false;
    }
  }
  return ok;
}

// Shared by the two ways of naming an enumerator, so a name and its number resolve to the same
// result.
ResolvedValue number(ResolvedValue::Op op, int32_t n) {
  ResolvedValue out;
  out.op = op;
  out.number = n;
  return out;
}

// Accepts an enumerator's exact name or its number. With Red=0 and Blue=2, "Blue", 2 and 2.0 all
// resolve to 2, while "blue" and 1 are faults.
ResolvedValue readEnum(const json& v, const TypeDesc& t, const JsonPath& at, ValueResolver& r) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    for (const auto& [name, value] : t.enumerators) {
      if (name == s) return number(ResolvedValue::Op::Enum, value);
    }
    r.fault(at, "unknown value " + quote(s) + " of " + t.name + ": expected one of " +
                    enumeratorList(t));
    return {};
  }
  if (!v.is_number()) {
    wrongKind(v, t, at, r);
    return {};
  }
  int32_t n = 0;
  std::string why;
  // The reason in `why` is dropped on purpose of the flow: a fraction or an oversized number ends
  // in the same fault as an integer that matches no enumerator, and that fault lists the valid
  // values.
  if (toInt32(v, n, why)) {
    for (const auto& [name, value] : t.enumerators) {
      if (value == n) return number(ResolvedValue::Op::Enum, value);
    }
  }
  std::string values;
  for (const auto& [name, value] : t.enumerators) {
    values += values.empty() ? "" : ", ";
    values += name + "=" + std::to_string(value);
  }
  r.fault(at, "out of range: " + v.dump() + " is not a value of " + t.name + " (" + values + ")");
  return {};
}

// The place on `obj` of its first component of the class; -1 when it has none.
int32_t firstComponent(const GameObject& obj, const ClassInfo& cls) {
  // The result is an index into components(), which is what a Component target stores as its slot.
  // Component order therefore decides which of several matches a reference means.
  const auto& cs = obj.components();
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (cls.isInstance(cs[i].get())) return static_cast<int32_t>(i);
  }
  return -1;
}

// The meaning of place and slot follows the kind: object index and -1 for an object, object index
// and component index for a component, file and index in that file for an asset, -1 and -1 for
// none.
ResolvedValue target(ResolvedValue::Target kind, int32_t place, int32_t slot) {
  ResolvedValue out;
  out.op = ResolvedValue::Op::Reference;
  out.target = kind;
  out.place = place;
  out.slot = slot;
  return out;
}

// Takes "path" or "path:Class". The first form picks the first component that fits the field's
// type, the second the first one of the named class.
ResolvedValue readComponentRef(const std::string& text, const TypeDesc& t, const JsonPath& at,
                               ValueResolver& r) {
  const ClassInfo& want = t.ref.target();
  // The last colon splits the text, so "Yard/Gate:Hinge" gives the path "Yard/Gate" and the class
  // "Hinge". Without a colon the position is npos, and substr then yields the whole text as the
  // path.
  std::size_t colon = text.rfind(':');
  std::string_view path = std::string_view(text).substr(0, colon);
  const int32_t index = r.object(path, at);
  // The resolver has already reported a path it can't find, so a second fault here would only
  // repeat it.
  if (index < 0) return {};
  const GameObject& obj = r.built(index);
  int32_t c = -1;
  if (colon == std::string::npos) {
    c = firstComponent(obj, want);
    if (c < 0) {
      r.fault(at, "dangling reference: " + quote(path) + " has no " + want.name);
      return {};
    }
  } else {
    std::string className = text.substr(colon + 1);
    const ClassInfo* picked = ClassRegistry::find(className);
    if (!picked || picked->category != ClassInfo::Category::Component) {
      r.fault(at, "unknown component type " + quote(className));
      return {};
    }
    // The component is chosen by the named class alone. The field's type is then checked against
    // that very component, and no later one is tried.
    c = firstComponent(obj, *picked);
    if (c < 0) {
      r.fault(at, "dangling reference: " + quote(path) + " has no " + className);
      return {};
    }
    if (!want.isInstance(obj.components()[static_cast<std::size_t>(c)].get())) {
      r.fault(at, "wrong kind: a " + className + " is not a " + want.name +
                      ", which the field refers to");
      return {};
    }
  }
  return target(ResolvedValue::Target::Component, index, c);
}

ResolvedValue readAssetRef(const std::string& name, const TypeDesc& t, const JsonPath& at,
                           ValueResolver& r) {
  int32_t file = -1;
  int32_t place = -1;
  // On success the resolver fills in both file and place, which together identify the asset later
  // without its name.
  const Asset* a = r.asset(name, at, file, place);
  if (!a) return {};
  const ClassInfo& want = t.ref.target();
  // An asset is found by name alone, so its class has to be checked here before setHandle stores
  // it in a typed reference.
  if (!want.isInstance(a)) {
    r.fault(at, "wrong kind: asset " + quote(name) + " is a " + a->classInfo().name + ", not a " +
                    want.name);
    return {};
  }
  return target(ResolvedValue::Target::Asset, file, place);
}

ResolvedValue readReference(const json& v, const TypeDesc& t, const JsonPath& at,
                            ValueResolver& r) {
  // JSON null is a real value: it resolves to a Reference without a target, and writing it empties
  // the field. A fault resolves to Keep and leaves the field as it was.
  if (v.is_null()) return target(ResolvedValue::Target::None, -1, -1);
  if (!v.is_string()) {
    wrongKind(v, t, at, r);
    return {};
  }
  const auto& text = v.get_ref<const std::string&>();
  // resolveValue sends only the three reference kinds here, so whatever is neither an object nor a
  // component reference below is an asset reference.
  if (t.kind == Kind::ObjectRef) {
    const int32_t index = r.object(text, at);
    if (index < 0) return {};
    return target(ResolvedValue::Target::Object, index, -1);
  }
  if (t.kind == Kind::ComponentRef) return readComponentRef(text, t, at, r);
  return readAssetRef(text, t, at, r);
}

// Worded to stand in parentheses after the class name in the unknown-operation fault, with a
// phrase of its own for a class without operations.
std::string operationList(const ClassInfo& cls) {
  std::string s;
  for (const Operation& o : cls.operations) {
    s += s.empty() ? "" : ", ";
    s += o.name;
  }
  return s.empty() ? "it has none" : "it has " + s;
}

// The argument as the operation takes it; false once the fault is reported.
bool readArgument(const json& v, const Operation& op, const std::string& call, OpArg& out,
                  const JsonPath& at, ValueResolver& r) {
  // A case that breaks out of the switch ends in the common wrong-kind fault, which names the
  // call. Range faults are passed on unchanged, because the kind was right and only the size was
  // not.
  std::string why;
  switch (op.arg) {
    // An operation that takes nothing refuses whatever "arg" holds.
    case ArgKind::None:
      break;
    case ArgKind::Int:
      if (toInt32(v, out.i, why)) return true;
      if (why.starts_with("out of range")) {
        r.fault(at, why);
        return false;
      }
      break;
    case ArgKind::Float:
      if (toFloat(v, out.f, why)) return true;
      if (why.starts_with("out of range")) {
        r.fault(at, why);
        return false;
      }
      break;
    case ArgKind::String:
      if (v.is_string()) {
        out.s = v.get<std::string>();
        return true;
      }
      break;
  }
  r.fault(at, "wrong argument kind: " + call + " takes " + toString(op.arg) + ", got " +
                  describeJson(v));
  return false;
}

ResolvedValue readBinding(const json& v, const TypeDesc& t, const JsonPath& at, ValueResolver& r) {
  // Null clears the binding when written, unlike a faulty one, which leaves the existing binding
  // in place.
  if (v.is_null()) {
    ResolvedValue cleared;
    cleared.op = ResolvedValue::Op::ClearBinding;
    return cleared;
  }
  if (!v.is_object()) {
    wrongKind(v, t, at, r);
    return {};
  }
  // An unknown key is reported but does not stop the reading, so faults in the known keys show up
  // in the same pass.
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
      r.fault(JsonPath(at, it.key()),
              "unknown key " + quote(it.key()) + " in a binding (it takes target, call, arg)");
    }
  }
  auto targetKey = v.find("target");
  auto call = v.find("call");
  auto arg = v.find("arg");
  // Both keys are checked before returning, so a binding that lacks the two gets two faults.
  if (targetKey == v.end()) r.fault(at, "missing \"target\"");
  if (call == v.end()) r.fault(at, "missing \"call\"");
  if (targetKey == v.end() || call == v.end()) return {};

  JsonPath cp(at, "call");
  if (!call->is_string()) {
    r.fault(cp, "wrong kind: expected \"Class.Operation\", got " + describeJson(*call));
    return {};
  }
  const auto& callText = call->get_ref<const std::string&>();
  // Splits at the first dot: "Door.Open" gives class "Door" and operation "Open". Any further dot
  // stays in the operation name and fails the lookup unless an operation is called that.
  std::size_t dot = callText.find('.');
  if (dot == std::string::npos) {
    r.fault(cp, "bad call " + quote(callText) + ": write \"Class.Operation\"");
    return {};
  }
  std::string className = callText.substr(0, dot);
  std::string opName = callText.substr(dot + 1);
  const ClassInfo* cls = ClassRegistry::find(className);
  if (!cls || cls->category != ClassInfo::Category::Component) {
    r.fault(cp, "unknown component type " + quote(className) + " in the call");
    return {};
  }
  const Operation* op = cls->findOperation(opName);
  if (!op) {
    r.fault(cp, "unknown operation " + quote(opName) + " on " + className + " (" +
                    operationList(*cls) + ")");
    return {};
  }
  OpArg a;
  bool hasArg = arg != v.end();
  // Only Int and String operations must have an argument. A Float operation may omit it, as one
  // that takes none does; flag is then false and the binding is written with hasArg false.
  if (hasArg) {
    if (!readArgument(*arg, *op, callText, a, JsonPath(at, "arg"), r)) return {};
  } else if (op->arg == ArgKind::Int || op->arg == ArgKind::String) {
    r.fault(at, "missing \"arg\": " + callText + " takes " + toString(op->arg));
    return {};
  }

  JsonPath tp(at, "target");
  if (!targetKey->is_string()) {
    r.fault(tp, "wrong kind: expected an object path, got " + describeJson(*targetKey));
    return {};
  }
  const auto& path = targetKey->get_ref<const std::string&>();
  const int32_t index = r.object(path, tp);
  if (index < 0) return {};
  // The component must exist now, yet only the object's index and the class name are kept, not the
  // component's slot.
  if (firstComponent(r.built(index), *cls) < 0) {
    r.fault(tp, "dangling reference: " + quote(path) + " has no " + className + " to call " +
                    callText + " on");
    return {};
  }
  ResolvedValue out;
  out.op = ResolvedValue::Op::Binding;
  out.place = index;
  // The names are moved out last, since the faults above still print className.
  out.text = std::move(className);
  out.operation = std::move(opName);
  out.flag = hasArg;
  out.arg = std::move(a);
  return out;
}

// Only the keys present in the JSON become fields, so members the data doesn't mention keep their
// values when the record is written. An unknown or code-only field is reported and left out, and
// the rest still apply.
ResolvedValue readRecord(const json& v, const TypeDesc& t, const JsonPath& at, ValueResolver& r) {
  if (!v.is_object()) {
    wrongKind(v, t, at, r);
    return {};
  }
  ResolvedValue out;
  out.op = ResolvedValue::Op::Record;
  for (auto it = v.begin(); it != v.end(); ++it) {
    JsonPath kp(at, it.key());
    const FieldDesc* f = t.findField(it.key());
    if (!f) {
      r.fault(kp, "unknown field " + quote(it.key()) + " on " + t.name);
    } else if (!f->configurable()) {
      r.fault(kp, t.name + "." + it.key() + " is set by code, not by scene data");
    } else {
      // A field whose value is bad is still added, holding Keep, and writing it does nothing.
      out.fields.push_back(ResolvedField{f, resolveValue(it.value(), *f->type, kp, r)});
    }
  }
  return out;
}

// Turns places into handles of the scene that `targets` stands for. This happens at write time
// because each built scene has handles of its own.
Handle handleOf(const ResolvedValue& v, const ValueTargets& targets) {
  switch (v.target) {
    case ResolvedValue::Target::None:
      return {};
    case ResolvedValue::Target::Object:
      return targets.object(v.place);
    case ResolvedValue::Target::Component:
      return targets.component(v.place, v.slot);
    case ResolvedValue::Target::Asset:
      return targets.asset(v.place, v.slot);
  }
  return {};
}

}  // namespace

// Sets op only once the value has passed its checks; each failing path returns a fresh value, so
// partly filled numbers never reach writeValue.
ResolvedValue resolveValue(const json& v, const TypeDesc& t, const JsonPath& at, ValueResolver& r) {
  using Op = ResolvedValue::Op;
  ResolvedValue out;
  switch (t.kind) {
    case Kind::Bool:
      if (!v.is_boolean()) {
        wrongKind(v, t, at, r);
        return {};
      }
      out.op = Op::Bool;
      out.flag = v.get<bool>();
      return out;
    case Kind::Int: {
      std::string why;
      if (!toInt32(v, out.number, why)) {
        r.fault(at, why);
        return {};
      }
      out.op = Op::Int;
      return out;
    }
    case Kind::Float: {
      // Tested before toFloat so that a non-number gets the field's usual expected-kind wording.
      if (!v.is_number()) {
        wrongKind(v, t, at, r);
        return {};
      }
      std::string why;
      if (!toFloat(v, out.floats[0], why)) {
        r.fault(at, why);
        return {};
      }
      out.op = Op::Float;
      return out;
    }
    case Kind::Double:
      if (!v.is_number()) {
        wrongKind(v, t, at, r);
        return {};
      }
      // No range check is made. Integers beyond 2^53 may be rounded to the nearest double.
      out.op = Op::Double;
      out.real = v.get<double>();
      return out;
    case Kind::String:
      if (!v.is_string()) {
        wrongKind(v, t, at, r);
        return {};
      }
      out.op = Op::String;
      out.text = v.get<std::string>();
      return out;
    case Kind::Vec3:
      // floats starts as zeros, so [4, 5] resolves to (4, 5, 0).
      if (!readFloats(v, 2, 3, out.floats, t, at, r)) return {};
      out.op = Op::Vec3;
      return out;
    case Kind::Color:
      // Alpha is preset before reading: [1, 0, 0] keeps it at 1 and becomes opaque, while a fourth
      // number overwrites it.
      out.floats[3] = 1;
      if (!readFloats(v, 3, 4, out.floats, t, at, r)) return {};
      out.op = Op::Color;
      return out;
    case Kind::Enum:
      return readEnum(v, t, at, r);
    case Kind::ObjectRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      return readReference(v, t, at, r);
    case Kind::List:
      if (!v.is_array()) {
        wrongKind(v, t, at, r);
        return {};
      }
      out.op = Op::List;
      out.items.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        // A bad element still takes its position as Keep. [1, "x", 3] for a list of integers gives
        // three items, so the 3 stays at index 2.
        out.items.push_back(resolveValue(v[i], *t.element, JsonPath(at, i), r));
      }
      return out;
    case Kind::Record:
      return readRecord(v, t, at, r);
    case Kind::Binding:
      return readBinding(v, t, at, r);
  }
  return {};
}

// `out` must point to storage of exactly the type `t` describes, and `v` must have been resolved
// against that same type, since the casts below check nothing.
void writeValue(const ResolvedValue& v, const TypeDesc& t, void* out, const ValueTargets& targets) {
  using Op = ResolvedValue::Op;
  const float* f = v.floats;
  switch (v.op) {
    case Op::Keep:
      return;
    case Op::Bool:
      *static_cast<bool*>(out) = v.flag;
      return;
    case Op::Int:
      *static_cast<int32_t*>(out) = v.number;
      return;
    case Op::Float:
      *static_cast<float*>(out) = f[0];
      return;
    case Op::Double:
      *static_cast<double*>(out) = v.real;
      return;
    case Op::String:
      *static_cast<std::string*>(out) = v.text;
      return;
    case Op::Vec3:
      *static_cast<Vec3*>(out) = Vec3(f[0], f[1], f[2]);
      return;
    case Op::Color:
      *static_cast<Color*>(out) = Color{f[0], f[1], f[2], f[3]};
      return;
    case Op::Enum:
      // Goes through the type description because the enum's C++ type, and so its storage size,
      // isn't known here.
      t.setEnum(out, v.number);
      return;
    case Op::Reference:
      t.ref.setHandle(out, handleOf(v, targets));
      return;
    case Op::List:
      // The list takes the length of the data before elements are written, as `at` needs them to
      // exist. An item that holds Keep leaves its element as resize left it.
      t.list.resize(out, v.items.size());
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        writeValue(v.items[i], *t.element, t.list.at(out, i), targets);
      }
      return;
    case Op::Record:
      for (const ResolvedField& f : v.fields) {
        // access gives the address of the member inside this record, so nested records write in
        // place.
        writeValue(f.value, *f.field->type, f.field->access(out), targets);
      }
      return;
    case Op::ClearBinding:
      *static_cast<Binding*>(out) = Binding{};
      return;
    case Op::Binding: {
      auto& b = *static_cast<Binding*>(out);
      // A binding stores the object's handle plus the class and operation by name, the form
      // readBinding checked them in.
      b.target.setHandle(targets.object(v.place));
      b.className = v.text;
      b.operation = v.operation;
      b.hasArg = v.flag;
      b.arg = v.arg;
      return;
    }
  }
}

}  // namespace gw::loader
