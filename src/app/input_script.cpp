/*
 * Turns the JSON of an input script into typed steps, collecting faults with the place of each
 * instead of stopping at the first. parseScript checks the outer object and calls parseSteps,
 * which runs readStep on each element. readStep finds the one action key, looks it up in the
 * actions table and lets that entry's reader build the action and its description through a
 * StepReader. Readers carry on with fallback values after a fault, so a result counts only while
 * its reader has not failed, and one fault anywhere empties the whole list of steps.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/loader/json_path.h"
#include "platform/loader/json_text.h"

namespace gw::script {
namespace {

using nlohmann::json;

std::string inQuotes(const std::string& s) {
  return "\"" + s + "\"";
}

std::optional<int32_t> asInt32(const json& v) {
  // The unsigned case comes first because a value above the int64 range would wrap in the signed
  // read below. 2147483647 passes, 2147483648 gives none, and so does 3.0, which is stored as a
  // floating-point number.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(v.get<uint64_t>());
  }
  if (!v.is_number_integer()) return std::nullopt;
  int64_t n = v.get<int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(n);
}

// Reads one step, collecting every fault.
class StepReader {
 public:
  // Keeps references to the step, the file name and the error list, so all three must outlive the
  // reader; only the pointer is its own copy.
  StepReader(const json& step, std::string pointer, const std::string& file,
             std::vector<LoadError>& errors)
      : step_(step), pointer_(std::move(pointer)), file_(file), errors_(errors) {}

  // Where a key of this step stands in the document: "wait" in the step at /steps/3 gives
  // /steps/3/wait. The key need not exist, so unknown keys can be reported too.
  std::string at(const std::string& key) const { return pointer_ + "/" + escapeKey(key); }
  const std::string& pointer() const { return pointer_; }
  // Records the fault and lets the caller go on; the pointer may name a place other than this
  // step's own, such as one entry of "enabled".
  void fail(const std::string& pointer, const std::string& message) {
    errors_.push_back(makeError(file_, pointer, message));
    failed_ = true;
  }
  bool failed() const { return failed_; }
  void markFailed() { failed_ = true; }
  // A reader of the object at key, reporting into the same error list.
  StepReader nested(const std::string& key) const {
    // The nested reader has a failed flag of its own. Its faults land in the shared list, but
    // whoever made it must pass the failure up with markFailed, or this reader would still count
    // as good.
    return StepReader(step_.at(key), at(key), file_, errors_);
  }
  // The value as written, for step descriptions.
  std::string valueText(const std::string& key) const {
    // A missing key gives "?", so a description can be put together even for a step that already
    // has a fault.
    return has(key) ? step_.at(key).dump() : "?";
  }
  // The key must be there: at() throws on a missing one. Callers ask has() first or read a key
  // they already found.
  const json& value(const std::string& key) const { return step_.at(key); }
  bool has(const std::string& key) const { return step_.contains(key); }

  std::string path(const std::string& key) {
    const json& v = step_.at(key);
    // An empty path is refused like a wrong type, so an empty result means a fault was recorded.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      fail(at(key), "expected an object path such as \"/Canvas/Panel\"");
      return {};
    }
    return v.get<std::string>();
  }
  std::string text(const std::string& key) {
    const json& v = step_.at(key);
    if (!v.is_string()) {
      fail(at(key), "expected text");
      return {};
    }
    return v.get<std::string>();
  }
  // An absent key gives none without a fault, so a caller that needs the key must check for it. A
  // present but wrong value gives none with a fault.
  std::optional<double> number(const std::string& key, double min, double max, bool minOpen,
                               const char* what) {
    if (!has(key)) return std::nullopt;
    const json& v = step_.at(key);
    // A value that is not a number becomes NAN, which the isfinite test below refuses with the
    // same message as one out of range.
    double d = v.is_number() ? v.get<double>() : NAN;
    if (!std::isfinite(d) || d < min || d > max || (minOpen && d == min)) {
      fail(at(key), std::string("expected ") + what);
      return std::nullopt;
    }
    return d;
  }
  // The fallback is returned for an absent key and also after a fault. A missing required key is
  // reported at the step, since the key has no place of its own.
  double seconds(const std::string& key, double fallback, bool required) {
    if (!has(key)) {
      if (required) fail(pointer_, "needs \"" + key + "\" (seconds)");
      return fallback;
    }
    // Only "timeout" has an open lower bound: a timeout of 0 is refused, while a wait of 0 passes.
    return number(key, 0, 1e9, key == "timeout", "a number of seconds").value_or(fallback);
  }
  // A missing axis is 0 without a fault, so a joystick step with only "x": 1 holds y at 0. A
  // faulty one is 0 too, but marks the reader as failed.
  float axis(const std::string& key, double min) {
    return static_cast<float>(
        number(key, min, 1, false, min < 0 ? "a number from -1 to 1" : "a number from 0 to 1")
            .value_or(0));
  }
  std::optional<bool> boolean(const std::string& key) {
    if (!has(key)) return std::nullopt;
    if (!step_.at(key).is_boolean()) {
      fail(at(key), "expected true or false");
      return std::nullopt;
    }
    return step_.at(key).get<bool>();
  }
  // The place to report is passed in because the name may be a key, as in "enabled", or part of a
  // value, as in "call". A registered class that is not a component is refused as unknown.
  const ClassInfo* componentClass(const std::string& name, const std::string& pointer) {
    const ClassInfo* info = ClassRegistry::find(name);
    if (!info || info->category != ClassInfo::Category::Component) {
      fail(pointer, "unknown component class " + inQuotes(name));
      return nullptr;
    }
    return info;
  }

 private:
  const json& step_;
  std::string pointer_;
  const std::string& file_;
  std::vector<LoadError>& errors_;
  bool failed_ = false;
};

// One entry of the actions table. readStep reports every key outside keys, and still calls read
// after such a fault; read fills in the description as it goes.
struct ActionFormat {
  std::set<std::string> keys;  // the action's own keys besides its name
  std::function<Action(StepReader&, const std::string& name, std::string& describe)> read;
};

// Shared by the expect step and the checks nested in other steps, so both accept the same keys.
// "expect" itself is not among them.
const std::set<std::string>& expectKeys() {
  static const std::set<std::string> keys = {"active", "text",   "enabled", "component",
                                             "field",  "equals", "near",    "tolerance",
                                             "min",    "max",    "contains"};
  return keys;
}

// Which values a comparison can meet, by what the field path ends in.
bool fits(const json& v, inspect::ValueKind kind) {
  switch (kind) {
    case inspect::ValueKind::Number:
      return v.is_number();
    case inspect::ValueKind::Bool:
      return v.is_boolean();
    // null is let through as well, so a script may compare a text field with null.
    case inspect::ValueKind::Text:
      return v.is_string() || v.is_null();
    case inspect::ValueKind::List:
      return v.is_array();
    // This kind does not tell which JSON type to expect, so any value may be compared.
    case inspect::ValueKind::Other:
      return true;
  }
  return true;
}

const char* kindName(inspect::ValueKind kind) {
  switch (kind) {
    case inspect::ValueKind::Number:
      return "a number";
    case inspect::ValueKind::Bool:
      return "true or false";
    case inspect::ValueKind::Text:
      return "a text";
    case inspect::ValueKind::List:
      return "a list";
    case inspect::ValueKind::Other:
      break;
  }
  return "a value";
}

// The describe text is appended to, not replaced: the caller has already written the object and
// the field into it. After a fault the returned comparison is incomplete and the reader is marked
// as failed.
Comparison readComparison(StepReader& r, const std::string& field, inspect::ValueKind kind,
                          const std::string& fieldPointer, std::string& describe) {
  Comparison c;
  const bool range = r.has("min") || r.has("max");
  // "min" and "max" count as one kind, so giving both makes 1. "equals" with "min" makes 2 and is
  // refused, and so is a field with no comparison, which makes 0.
  const int kinds = int(r.has("equals")) + int(r.has("near")) + int(range) + int(r.has("contains"));
  if (kinds != 1) {
    r.fail(fieldPointer,
           "needs one comparison: \"equals\", \"near\" with \"tolerance\", "
           "\"min\"/\"max\", or \"contains\"");
    return c;
  }
  if (r.has("tolerance") && !r.has("near")) r.fail(r.at("tolerance"), "goes with \"near\"");
  // Only reports the mismatch; the number under the key is still read afterwards, so a wrong field
  // kind and a bad value both show up in one run.
  auto numeric = [&](const char* key) {
    if (kind != inspect::ValueKind::Number) {
      r.fail(r.at(key), field + " is " + kindName(kind) + ", not a number");
    }
  };
  if (r.has("equals")) {
    // Passes through text because the comparison holds a ReflectedJson, while the script was read
    // into the other JSON type. kind is left as a Comparison starts out.
    c.value = ReflectedJson::parse(r.value("equals").dump());
    if (!fits(r.value("equals"), kind)) {
      r.fail(r.at("equals"), "expected " + std::string(kindName(kind)) + ", as " + field + " is");
    }
    describe += " = " + r.valueText("equals");
  } else if (r.has("near")) {
    c.kind = Comparison::Kind::Near;
    numeric("near");
    // The bounds lie just inside the largest float, about 3.4e38.
    c.near = r.number("near", -3e38, 3e38, false, "a number").value_or(0);
    if (!r.has("tolerance")) {
      r.fail(r.at("near"), "needs \"tolerance\": how far the value may be from it");
    } else {
      // 0 is allowed here, as the lower bound is not open.
      c.tolerance = r.number("tolerance", 0, 3e38, false, "a number, 0 or more").value_or(0);
    }
    describe += " near " + r.valueText("near") + " +- " + r.valueText("tolerance");
  } else if (range) {
    c.kind = Comparison::Kind::Range;
    // The second letter tells the keys apart below: 'i' is "min", otherwise it is "max". A bound
    // that is not given stays empty and leaves that side open.
    for (const char* key : {"min", "max"}) {
      if (!r.has(key)) continue;
      numeric(key);
      (key[1] == 'i' ? c.min : c.max) = r.number(key, -3e38, 3e38, false, "a number");
    }
    // Equal bounds pass; "min" 5 with "max" 3 is refused. A bound that failed to parse is empty
    // and skips this test.
    if (c.min && c.max && *c.min > *c.max) r.fail(r.at("max"), "expected \"max\" >= \"min\"");
    describe += " " + rangeText(c);
  } else {
    c.kind = Comparison::Kind::Contains;
    c.value = ReflectedJson::parse(r.value("contains").dump());
    // A text field needs a text to look for, while a list takes any value, as the type of its
    // elements is not checked. Unlike "equals", a field of kind Other is refused here.
    if (kind == inspect::ValueKind::Text && !r.value("contains").is_string()) {
      r.fail(r.at("contains"), "expected a text, as " + field + " is a text");
    } else if (kind != inspect::ValueKind::Text && kind != inspect::ValueKind::List) {
      r.fail(r.at("contains"), field + " is " + kindName(kind) + ", not a list or a text");
    }
    describe += " contains " + r.valueText("contains");
  }
  return c;
}

void readFieldCheck(StepReader& r, Expect& e) {
  // The caller has settled by now what is checked: with a service set the field is read from the
  // service's class, otherwise from a component named in the step.
  const bool onObject = e.service == nullptr;
  // Without "field" an object check can still test active, text or enabled, so only leftover
  // comparison keys are faults. A service has none of those states, so for it the field is
  // required.
  if (!r.has("field")) {
    if (r.has("component")) r.fail(r.at("component"), "needs \"field\": what to read of it");
    for (const char* key : {"equals", "near", "tolerance", "min", "max", "contains"}) {
      if (r.has(key)) r.fail(r.at(key), "needs \"field\": what to compare");
    }
    if (!onObject) r.fail(r.at("expect"), "needs \"field\": what to read of the service");
    return;
  }
  FieldCheck f;
  if (onObject) {
    if (!r.has("component")) {
      r.fail(r.at("field"), "needs \"component\": the class the field belongs to");
      return;
    }
    std::string name = r.text("component");
    f.part = inspect::objectPartClass(name);
    if (!f.part) {
      r.fail(r.at("component"), "unknown component class " + inQuotes(name));
      return;
    }
  } else {
    if (r.has("component")) r.fail(r.at("component"), "a service has no components");
    f.part = e.service->cls;
  }
  f.field = r.text("field");
  // This is also true for a fault found earlier in the same check, so the path is compiled only
  // when nothing has failed so far.
  if (r.failed()) return;
  // Returns the reason as text, empty on success, and fills f.path. Its kind is what
  // readComparison tests the expected value against, so this must come first.
  std::string why = inspect::compile(f.part->type, f.field, f.path);
  if (!why.empty()) {
    r.fail(r.at("field"), why);
    return;
  }
  e.describe += " " + f.part->name + "." + f.field;
  f.comparison = readComparison(r, f.field, f.path.kind, r.at("field"), e.describe);
  e.field = std::move(f);
}

Expect readCheck(StepReader& r) {
  Expect e;
  const json& target = r.value("expect");
  // The first character decides: "/Panel" is an object path, while a text without the leading
  // slash names a service. Empty text and other types go on to path(), which reports them.
  if (target.is_string() && !target.get_ref<const std::string&>().empty() &&
      target.get_ref<const std::string&>()[0] != '/') {
    const std::string& name = target.get_ref<const std::string&>();
    e.service = inspect::findService(name);
    if (!e.service) r.fail(r.at("expect"), "unknown service " + inQuotes(name));
    for (const char* key : {"active", "text", "enabled"}) {
      if (r.has(key)) r.fail(r.at(key), "a service has no " + std::string(key) + " state");
    }
    e.describe = "expect";
  } else {
    e.path = r.path("expect");
    e.describe = "expect " + e.path;
  }
  e.active = r.boolean("active");
  if (r.has("text")) e.text = r.text("text");
  if (r.has("enabled")) {
    const json& m = r.value("enabled");
    if (!m.is_object()) r.fail(r.at("enabled"), "expected {\"Class\": true|false, ...}");
    // The object test is repeated because the fault above does not return; the loop is skipped and
    // the remaining keys are still checked.
    for (auto it = m.begin(); m.is_object() && it != m.end(); ++it) {
      std::string ptr = r.at("enabled") + "/" + escapeKey(it.key());
      const ClassInfo* cls = r.componentClass(it.key(), ptr);
      if (!it->is_boolean()) {
        // Class and value are judged apart, so one entry can report both an unknown class and a
        // wrong value.
        r.fail(ptr, "expected true or false");
      } else if (cls) {
        e.enabled.emplace_back(cls, it->get<bool>());
      }
    }
  }
  // For /Panel with "active" true and "text" Go the description becomes: expect /Panel active text
  // "Go".
  if (e.active) e.describe += *e.active ? " active" : " inactive";
  if (e.text) e.describe += " text " + inQuotes(*e.text);
  for (const auto& [cls, on] : e.enabled)
    e.describe += " " + cls->name + (on ? " enabled" : " disabled");
  // An unknown service or a bad path leaves both empty. The field check is then skipped, as it
  // would take the missing service for an object and report misleading faults.
  if (e.service || !e.path.empty()) readFieldCheck(r, e);
  return e;
}

// The check inside a waitUntil or never step: {"expect": ..., ...} with an expect step's keys.
std::optional<Expect> readNestedCheck(StepReader& r, const std::string& name) {
  const json& v = r.value(name);
  if (!v.is_object() || !v.contains("expect")) {
    r.fail(r.at(name), "expected a check such as {\"expect\": \"/Panel\", \"active\": true}");
    return std::nullopt;
  }
  StepReader inner = r.nested(name);
  // readStep sees only the outer step's keys, so the keys inside the check are tested here.
  // "comment" is not accepted at this level.
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() != "expect" && !expectKeys().count(it.key())) {
      inner.fail(inner.at(it.key()), "unknown key " + inQuotes(it.key()) + " for a check");
    }
  }
  // Read even after an unknown key, so the remaining faults of the check are reported in the same
  // run.
  Expect e = readCheck(inner);
  if (inner.failed()) {
    r.markFailed();
    return std::nullopt;
  }
  return e;
}

Action readExpectPref(StepReader& r, std::string& describe) {
  ExpectPref e;
  e.key = r.text("expectPref");
  // Equal flags mean that both keys or neither were given.
  if (r.has("int") == r.has("float")) {
    r.fail(r.at("expectPref"), "needs exactly one of \"int\" or \"float\"");
  } else if (r.has("int")) {
    // The key picks the type stored, int32 or float. "int": 3.0 is refused, as asInt32 takes only
    // numbers written as integers.
    if (auto n = asInt32(r.value("int"))) {
      e.value = *n;
    } else {
      r.fail(r.at("int"), "expected a whole number");
    }
  } else {
    e.value = static_cast<float>(r.number("float", -3e38, 3e38, false, "a number").value_or(0));
  }
  describe = "expectPref " + inQuotes(e.key) + " = " + r.valueText(r.has("int") ? "int" : "float");
  return e;
}

Action readCall(StepReader& r, std::string& describe) {
  Call c;
  std::string name = r.text("call");
  if (!r.has("on")) {
    r.fail(r.at("call"), "needs \"on\": the path of the object whose component is called");
  } else {
    c.path = r.path("on");
  }
  auto dot = name.find('.');
  // Split at the first dot, with text needed on both sides: ".Op" and "Class." are refused, and
  // "A.b.c" means class A with operation "b.c".
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
    r.fail(r.at("call"), "expected \"Class.Operation\", got " + inQuotes(name));
  } else {
    c.cls = r.componentClass(name.substr(0, dot), r.at("call"));
    if (c.cls) {
      c.op = c.cls->findOperation(name.substr(dot + 1));
      if (!c.op)
        r.fail(r.at("call"), c.cls->name + " has no operation " + inQuotes(name.substr(dot + 1)));
    }
  }
  // Without a known operation the argument cannot be judged, so it is left unchecked; the fault
  // above already drops the step.
  if (c.op) {
    bool has = r.has("arg");
    // With no "arg" this refers to a null value whose life the reference extends, so each case
    // looks at has before using it.
    const json& a = has ? r.value("arg") : json();
    switch (c.op->arg) {
      case ArgKind::None:
        if (has) r.fail(r.at("arg"), name + " takes no argument");
        break;
      case ArgKind::Int:
        // A missing argument is reported at "call", a wrong one at "arg" itself.
        if (auto n = has ? asInt32(a) : std::nullopt) {
          c.arg.i = *n;
        } else {
          r.fail(has ? r.at("arg") : r.at("call"), name + " takes a whole number \"arg\"");
        }
        break;
      case ArgKind::Float:
        if (std::string why; !has || !loader::toFloat(a, c.arg.f, why)) {
          r.fail(has ? r.at("arg") : r.at("call"),
                 name + " takes a number \"arg\" within float range");
        }
        break;
      case ArgKind::String:
        if (!has || !a.is_string()) {
          r.fail(has ? r.at("arg") : r.at("call"), name + " takes a text \"arg\"");
        } else {
          c.arg.s = a.get<std::string>();
        }
        break;
    }
  }
  describe =
      "call " + name + (r.has("arg") ? "(" + r.valueText("arg") + ")" : "") + " on " + c.path;
  return c;
}

// Exactly one of "seconds", "frames" and "hold": true.
HoldFor readHold(StepReader& r, std::string& describe) {
  HoldFor h;
  // The flags add up as 0 or 1, so "seconds" with "hold" makes 2 and is refused, as is a step with
  // none of them.
  const int given = r.has("seconds") + r.has("frames") + r.has("hold");
  if (given != 1) {
    r.fail(r.pointer(), "needs one of \"seconds\", \"frames\" and \"hold\": true");
    return h;
  }
  if (r.has("frames")) {
    std::optional<double> n = r.number("frames", 0, 1e9, false, "a whole number of frames");
    // number() checks only the range, so 2.5 gets this far and is refused here, while 2.0 passes.
    // If number() failed, n is empty and no second fault is added.
    if (n && *n != std::floor(*n)) r.fail(r.at("frames"), "expected a whole number of frames");
    h.frames = static_cast<uint64_t>(n.value_or(0));
    describe += " for " + r.valueText("frames") + " frames";
  } else if (r.has("hold")) {
    // "hold": false is a valid boolean but means nothing as a length, so it is refused as well.
    h.untilChanged = r.boolean("hold").value_or(false);
    if (!h.untilChanged) r.fail(r.at("hold"), "expected true (or \"seconds\" or \"frames\")");
    describe += " held";
  } else {
    // The key is known to be present here, so the required flag cannot trigger; 0 seconds is
    // allowed.
    h.seconds = r.seconds("seconds", 0, true);
    describe += " for " + r.valueText("seconds") + " s";
  }
  return h;
}

// An object of named inputs: each one known, each a number in its range.
void readInputs(StepReader& r, const std::string& key,
                const std::vector<std::pair<const char*, float*>>& axes, const char* shape) {
  const json& in = r.value(key);
  if (!in.is_object()) {
    r.fail(r.at(key), std::string("expected ") + shape);
    return;
  }
  StepReader inputs = r.nested(key);
  // Every key of the object is compared with the names in axes, so a misspelt input is reported
  // instead of quietly counting as 0.
  for (auto it = in.begin(); it != in.end(); ++it) {
    bool known =
        std::any_of(axes.begin(), axes.end(), [&](const auto& a) { return it.key() == a.first; });
    if (!known) inputs.fail(inputs.at(it.key()), "unknown input " + inQuotes(it.key()));
  }
  // Writes through the pointers, which must stay valid for the call. Each input ranges from -1 to
  // 1, and one that is not given is set to 0.
  for (const auto& [name, value] : axes)
    *value = inputs.axis(name, -1);
  if (inputs.failed()) r.markFailed();
}

Action readWalk(StepReader& r, std::string& describe) {
  Walk w;
  readInputs(r, "walk", {{"move", &w.move}, {"strafe", &w.strafe}, {"turn", &w.turn}},
             "{\"move\": M, \"strafe\": S, \"turn\": T}");
  describe = "walk " + r.valueText("walk");
  // Read even when the inputs had faults, so a bad axis and a missing length are reported
  // together.
  w.hold = readHold(r, describe);
  return w;
}

Action readDrive(StepReader& r, std::string& describe) {
  Drive d;
  const json& in = r.value("drive");
  if (!in.is_object()) {
    r.fail(r.at("drive"),
           "expected {\"throttle\": T, \"steer\": S, \"brake\": B, \"handbrake\": bool}");
  } else {
    // Driving is read apart from readInputs because its inputs differ in kind: throttle and steer
    // run from -1 to 1, brake from 0 to 1, and handbrake is true or false.
    StepReader inputs = r.nested("drive");
    for (auto it = in.begin(); it != in.end(); ++it) {
      if (it.key() != "throttle" && it.key() != "steer" && it.key() != "brake" &&
          it.key() != "handbrake") {
        inputs.fail(inputs.at(it.key()), "unknown driving input " + inQuotes(it.key()) +
                                             ": expected throttle, steer, brake, handbrake");
      }
    }
    d.throttle = inputs.axis("throttle", -1);
    d.steer = inputs.axis("steer", -1);
    d.brake = inputs.axis("brake", 0);
    d.handbrake = inputs.boolean("handbrake").value_or(false);
    if (inputs.failed()) r.markFailed();
  }
  // Dumps whatever was given, so this works for a value that is not an object too.
  describe = "drive " + in.dump();
  d.hold = readHold(r, describe);
  return d;
}

// Let go after "seconds" or "frames", at a release step ("hold": true), as other holds are, or
// once the check "until" holds.
Action readHoldButton(StepReader& r, std::string& describe) {
  HoldButton h;
  h.path = r.path("holdButton");
  describe = "holdButton " + h.path;
  // The sum is taken before the comparison, so exactly one of the four keys must be present.
  if (r.has("seconds") + r.has("frames") + r.has("hold") + r.has("until") != 1) {
    r.fail(r.pointer(),
           "needs one of \"seconds\", \"frames\", \"hold\": true and \"until\": a check");
    return h;
  }
  if (!r.has("until")) {
    if (r.has("timeout")) r.fail(r.at("timeout"), "goes with \"until\"");
    // Just one of the three lengths is present here, so readHold's own count passes.
    h.hold = readHold(r, describe);
    return h;
  }
  // Stays empty when the check has a fault; the reader is then marked as failed and the step is
  // dropped.
  h.until = readNestedCheck(r, "until");
  h.timeout = r.seconds("timeout", kDefaultTimeout, false);
  if (h.until) describe += " until " + h.until->describe;
  return h;
}

// The one list of actions: readStep finds a step's action by these names and checks its other keys
// against the entry, and actionNames prints them in a message. Adding an action means adding an
// entry here. Built on the first call and kept.
const std::map<std::string, ActionFormat>& actions() {
  static const std::map<std::string, ActionFormat> table = {
      {"wait",
       {{},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          Wait w{r.seconds("wait", 0, true)};
          d = "wait " + r.valueText("wait") + " s";
          return w;
        }}},
      {"waitActive",
       {{"timeout"},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          // waitActive and waitInactive build the same type; the flag is the state to wait for.
          WaitActive w{r.path("waitActive"), true, r.seconds("timeout", kDefaultTimeout, false)};
          d = "waitActive " + w.path;
          return w;
        }}},
      {"waitInactive",
       {{"timeout"},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          WaitActive w{r.path("waitInactive"), false, r.seconds("timeout", kDefaultTimeout, false)};
          d = "waitInactive " + w.path;
          return w;
        }}},
      {"expect",
       {expectKeys(),
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          Expect e = readCheck(r);
          d = e.describe;
          return e;
        }}},
      {"waitUntil",
       {{"timeout"},
        [](StepReader& r, const std::string& name, std::string& d) -> Action {
          WaitUntil w;
          // With a faulty check the default one stays in place, and readStep drops the step
          // because the reader has failed.
          if (auto e = readNestedCheck(r, name)) w.check = std::move(*e);
          w.timeout = r.seconds("timeout", kDefaultTimeout, false);
          d = "waitUntil " + w.check.describe;
          return w;
        }}},
      {"never",
       {{"for"},
        [](StepReader& r, const std::string& name, std::string& d) -> Action {
          Never n;
          if (auto e = readNestedCheck(r, name)) n.check = std::move(*e);
          // Required, unlike a timeout: a missing "for" is a fault, not a default.
          n.seconds = r.seconds("for", 0, true);
          d = "never " + n.check.describe + " for " + r.valueText("for") + " s";
          return n;
        }}},
      {"expectPref",
       {{"int", "float"},
        [](StepReader& r, const std::string&, std::string& d) { return readExpectPref(r, d); }}},
      {"call",
       {{"on", "arg"},
        [](StepReader& r, const std::string&, std::string& d) { return readCall(r, d); }}},
      {"press",
       {{},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          Press p{r.path("press")};
          d = "press " + p.path;
          return p;
        }}},
      {"holdButton",
       {{"seconds", "frames", "hold", "until", "timeout"},
        [](StepReader& r, const std::string&, std::string& d) { return readHoldButton(r, d); }}},
      {"slider",
       {{"value"},
        [](StepReader& r, const std::string& name, std::string& d) -> Action {
          SetValue s{r.path(name), 0, false};
          // number() takes an absent key without complaint, so its absence has to be reported
          // here.
          if (!r.has("value")) r.fail(r.at(name), "needs \"value\"");
          s.value =
              static_cast<float>(r.number("value", -3e38, 3e38, false, "a number").value_or(0));
          d = "slider " + s.path + " = " + r.valueText("value");
          return s;
        }}},
      {"scrollbar",
       {{"value"},
        [](StepReader& r, const std::string& name, std::string& d) -> Action {
          SetValue s{r.path(name), 0, true};
          if (!r.has("value")) r.fail(r.at(name), "needs \"value\"");
          // A scrollbar's value must lie from 0 to 1, while a slider takes any number that fits a
          // float.
          s.value = r.axis("value", 0);
          d = "scrollbar " + s.path + " = " + r.valueText("value");
          return s;
        }}},
      {"joystick",
       {{"x", "y", "seconds", "frames", "hold"},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          HoldJoystick j;
          // Read as text and not with path(), because a joystick's name is accepted as well;
          // emptiness is therefore tested here.
          j.target = r.text("joystick");
          if (j.target.empty()) r.fail(r.at("joystick"), "expected a path or a joystick name");
          j.x = r.axis("x", -1);
          j.y = r.axis("y", -1);
          d = "joystick " + j.target + " at (" + r.valueText("x") + ", " + r.valueText("y") + ")";
          // Appends the length to the text already in d, so it has to come after d is set.
          j.hold = readHold(r, d);
          return j;
        }}},
      {"release",
       {{},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          Release j{r.text("release")};
          if (j.target.empty()) r.fail(r.at("release"), "expected a path or a joystick name");
          d = "release " + j.target;
          return j;
        }}},
      {"drive",
       {{"seconds", "frames", "hold"},
        [](StepReader& r, const std::string&, std::string& d) { return readDrive(r, d); }}},
      {"walk",
       {{"seconds", "frames", "hold"},
        [](StepReader& r, const std::string&, std::string& d) { return readWalk(r, d); }}},
      {"frame",
       {{},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          // Whole numbers up to 1e12 are exact in a double, so the floor test and the cast lose
          // nothing.
          std::optional<double> n = r.number("frame", 0, 1e12, false, "a whole number of frames");
          if (n && *n != std::floor(*n)) r.fail(r.at("frame"), "expected a whole number of frames");
          d = "frame " + r.valueText("frame");
          return Frame{static_cast<uint64_t>(n.value_or(0))};
        }}},
      {"digest",
       {{},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          // Compares the optional itself, so false is refused, and a value of another type, which
          // comes back empty, is refused as well.
          if (r.boolean("digest") != true) r.fail(r.at("digest"), "expected true");
          d = "digest";
          return Digest{};
        }}},
      {"driveTo",
       {{"timeout", "radius"},
        [](StepReader& r, const std::string& name, std::string& d) -> Action {
          // driveTo and walkTo share this type; the flag is false for driving and true for
          // walking. The open lower bound refuses a radius of 0.
          GoTo g{r.path(name), false, r.seconds("timeout", kDefaultTimeout, false),
                 static_cast<float>(r.number("radius", 0, 1e6, true, "a distance more than 0")
                                        .value_or(kDefaultArrivalRadius))};
          d = "driveTo " + g.path;
          return g;
        }}},
      {"walkTo",
       {{"timeout", "radius"},
        [](StepReader& r, const std::string& name, std::string& d) -> Action {
          GoTo g{r.path(name), true, r.seconds("timeout", kDefaultTimeout, false),
                 static_cast<float>(r.number("radius", 0, 1e6, true, "a distance more than 0")
                                        .value_or(kDefaultArrivalRadius))};
          d = "walkTo " + g.path;
          return g;
        }}},
      {"log",
       {{},
        [](StepReader& r, const std::string&, std::string& d) -> Action {
          Print p{r.text("log")};
          d = "log " + inQuotes(p.text);
          return p;
        }}},
  };
  return table;
}

std::string actionNames() {
  std::string s;
  // The map is sorted, so the names are listed alphabetically whatever their order in the table.
  for (const auto& [name, format] : actions())
    s += (s.empty() ? "" : ", ") + name;
  return s;
}

// Gives a step only if no fault was found in it. The reasons for an empty result are already in
// errors.
std::optional<Step> readStep(const json& j, const std::string& pointer, const std::string& file,
                             std::vector<LoadError>& errors) {
  if (!j.is_object()) {
    errors.push_back(makeError(file, pointer, "a step is an object such as {\"wait\": 1}"));
    return std::nullopt;
  }
  StepReader r(j, pointer, file, errors);
  std::vector<std::string> found;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (actions().count(it.key())) found.push_back(it.key());
  }
  if (found.size() != 1) {
    // found has at least two entries in the second case, so indexing the first two is valid;
    // further ones are not named.
    std::string msg = found.empty() ? "a step needs one action: " + actionNames()
                                    : "a step has one action, found " + inQuotes(found[0]) +
                                          " and " + inQuotes(found[1]);
    r.fail(pointer, msg);
    // With no single action there is no key list to check against, so only keys that are neither
    // an action nor "comment" are reported. {"pres": "/A"} thus gives two faults: no action, and
    // the unknown key "pres".
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!actions().count(it.key()) && it.key() != "comment") {
        r.fail(r.at(it.key()), "unknown step key " + inQuotes(it.key()));
      }
    }
    return std::nullopt;
  }
  const std::string& name = found[0];
  const ActionFormat& format = actions().at(name);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == name) continue;
    if (k == "comment") {
      if (!it->is_string()) r.fail(r.at(k), "expected text");
    } else if (!format.keys.count(k)) {
      r.fail(r.at(k), "unknown key " + inQuotes(k) + " for a " + name + " step");
    }
  }
  Step step;
  step.pointer = pointer;
  // Runs even when an unknown key was found above, so that one pass lists the faults of the whole
  // step.
  step.action = format.read(r, name, step.describe);
  if (r.failed()) return std::nullopt;
  return step;
}

}  // namespace

// Six significant digits at most, fit for messages and not for reading back: 0.5 stays 0.5, but
// 1234567 becomes 1.23457e+06.
std::string numberText(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// "min" 1 and "max" 5 give "from 1 to 5"; "max" 5 alone gives "at most 5". With neither bound,
// which happens after both failed to parse, it reads "at most 0".
std::string rangeText(const Comparison& c) {
  if (c.min && c.max) return "from " + numberText(*c.min) + " to " + numberText(*c.max);
  return c.min ? "at least " + numberText(*c.min) : "at most " + numberText(c.max.value_or(0));
}

LoadError makeError(std::string file, std::string pointer, std::string message) {
  LoadError e;
  e.file = std::move(file);
  e.pointer = std::move(pointer);
  e.message = std::move(message);
  return e;
}

std::string escapeKey(const std::string& key) {
  std::string out;
  loader::appendEscaped(out, key);
  return out;
}

// The pointer is where the list stands in its document, so faults point at the right place even
// when the list is not at the top.
ReadResult parseSteps(const json& steps, const std::string& file, const std::string& pointer) {
  ReadResult out;
  if (!steps.is_array()) {
    out.errors.push_back(makeError(file, pointer, "expected a list of steps"));
    return out;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The index is the one in the document, counted from 0 and including steps with faults, so the
    // third step is reported under /steps/2.
    auto step = readStep(steps[i], pointer + "/" + std::to_string(i), file, out.errors);
    if (step) out.script.steps.push_back(std::move(*step));
  }
  // No part of a faulty script is handed out: nine good steps and one bad one give an empty list
  // and the errors.
  if (!out.ok()) out.script.steps.clear();
  return out;
}

ReadResult parseScript(const json& doc, const std::string& file) {
  ReadResult out;
  if (!doc.is_object()) {
    out.errors.push_back(makeError(file, "", "a script is an object {\"steps\": [...]}"));
    return out;
  }
  // An unknown key is recorded without returning, so the steps are still read and their faults
  // listed too.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "steps" && it.key() != "comment") {
      out.errors.push_back(
          makeError(file, "/" + escapeKey(it.key()), "unknown script key " + inQuotes(it.key())));
    }
  }
  if (!doc.contains("steps")) {
    out.errors.push_back(makeError(file, "", "a script needs \"steps\""));
    return out;
  }
  ReadResult steps = parseSteps(doc.at("steps"), file, "/steps");
  // The outer faults go in front, as they were found first.
  steps.errors.insert(steps.errors.begin(), out.errors.begin(), out.errors.end());
  // parseSteps cleared the list only for faults of its own; an unknown outer key is known just
  // here, so the list must be cleared again.
  if (!steps.ok()) steps.script.steps.clear();
  return steps;
}

std::vector<LoadError> validateScript(const json& doc, const std::string& file) {
  // Runs the full parse and drops the steps, so validating and loading a script accept exactly the
  // same documents.
  return parseScript(doc, file).errors;
}

}  // namespace gw::script
