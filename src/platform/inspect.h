// Inspect: reading reflected values by name, for the checks of input scripts. A value path starts
// at a part of a scene object (a component, by its class name, or the object's "Transform") or at
// a runtime service (by its class name, such as "Ads"), names a field or property there, and goes
// on with dot-separated steps:
//   vectors: x, y, z        colours: r, g, b, a        records: their fields and properties
//   lists: an index (0, 1, ...), "count", or the name of an element whose "name" field it is
//   references to components and assets: the target's fields and properties
// such as "localEulerAngles.x", "floats._Rotation.value" or "calls.count". A path is checked
// against the class description when it is compiled, so a misspelt step is found before a run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"
#include "platform/reflect_json.h"
#include "platform/runtime.h"

namespace gw {

class GameObject;

namespace inspect {

// What a path ends in, for the comparisons a check may make on it.
enum class ValueKind { Number, Text, Bool, List, Other };

struct PathStep {
  enum class Kind { Field, Property, Part, Index, Named, Count };
  Kind kind = Kind::Field;
  const FieldDesc* field = nullptr;        // Field
  const PropertyDesc* property = nullptr;  // Property
  std::size_t index = 0;                   // Part (vector or colour component), Index
  std::string name;                        // Named
  bool throughReference = false;  // the value so far is a reference, followed to its target first
  std::string upTo;               // the path through this step, for messages
};

struct Path {
  std::vector<PathStep> steps;
  ValueKind kind = ValueKind::Other;
};

// Compiles `dotted` against the type of its start; returns why it leads nowhere, or "".
std::string compile(const TypeDesc& start, std::string_view dotted, Path& out);

struct Reading {
  std::optional<ReflectedJson> value;
  std::string error;  // why there is no value: an unset reference, a missing list element
};
// `owner` is erased as the start type's field accessors expect.
Reading read(const TypeDesc& start, void* owner, const Path& path);

// A part of a scene object a path may start at: a component class, or "Transform".
const ClassInfo* objectPartClass(std::string_view name);
// The object's part of that class (erased), or nullptr when it has none.
void* partOf(GameObject& obj, const ClassInfo& part);

// A runtime service whose fields and properties paths may read.
struct ServiceInfo {
  const ClassInfo* cls = nullptr;
  void* (*get)(Runtime&) = nullptr;  // erased as the class's accessors expect
};
bool registerService(const ServiceInfo& info);
const ServiceInfo* findService(std::string_view name);

}  // namespace inspect
}  // namespace gw

// Makes a described service readable by name; in the service's source file.
#define GW_REGISTER_SERVICE(T)                                                                  \
  namespace {                                                                                   \
  [[maybe_unused]] const bool gw_registered_service_##T =                                       \
      ::gw::inspect::registerService({&::gw::classInfoOf<T>(), [](::gw::Runtime& rt) -> void* { \
                                        return static_cast<void*>(&rt.service<T>());            \
                                      }});                                                      \
  }
