// The second loading phase for one value: a field's JSON checked against the field's type
// description and resolved once, references by the place of their target in the description,
// then written into the storage of every scene built from that description.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loader/json_path.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gw::loader {

struct ResolvedField;

// What a value stores. References name their target by place: an object by its flat index, a
// component by its object's flat index and its place on it, an asset by its file and its place.
struct ResolvedValue {
  enum class Op : uint8_t {
    Keep,  // a bad value: its storage stays as it was
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec3,
    Color,
    Enum,
    Reference,
    List,
    Record,
    Binding,
    ClearBinding,
  };
  enum class Target : uint8_t { None, Object, Component, Asset };

  Op op = Op::Keep;
  Target target = Target::None;  // Reference
  bool flag = false;             // Bool; Binding: whether it has a fixed argument
  int32_t number = 0;            // Int, Enum
  double real = 0;               // Double
  float floats[4] = {0, 0, 0, 0};
  int32_t place = -1;     // Reference: the object or the asset's file; Binding: the target
  int32_t slot = -1;      // Reference: the component's place on its object, the asset's in its file
  std::string text;       // String; Binding: the class
  std::string operation;  // Binding
  OpArg arg;              // Binding
  std::vector<ResolvedValue> items;   // List
  std::vector<ResolvedField> fields;  // Record
};

struct ResolvedField {
  const FieldDesc* field = nullptr;
  ResolvedValue value;
};

class ValueResolver {
 public:
  virtual ~ValueResolver() = default;
  // The flat index of the object at a path as the value's file writes it; -1 once the fault is
  // reported.
  virtual int32_t object(std::string_view path, const JsonPath& at) = 0;
  // The object built for a flat index, to look among its components.
  virtual const GameObject& built(int32_t index) const = 0;
  // An asset of the value's file, with its file and its place there; null once the fault is
  // reported.
  virtual const Asset* asset(std::string_view name, const JsonPath& at, int32_t& file,
                             int32_t& place) = 0;
  virtual void fault(const JsonPath& at, std::string message) = 0;
};

// The handles of one built scene's objects, components and assets by their places.
class ValueTargets {
 public:
  virtual ~ValueTargets() = default;
  virtual Handle object(int32_t index) const = 0;
  virtual Handle component(int32_t object, int32_t place) const = 0;
  virtual Handle asset(int32_t file, int32_t place) const = 0;
};

// A bad value is reported and resolves to Keep.
ResolvedValue resolveValue(const nlohmann::json& v, const TypeDesc& type, const JsonPath& at,
                           ValueResolver& r);
void writeValue(const ResolvedValue& v, const TypeDesc& type, void* out,
                const ValueTargets& targets);

}  // namespace gw::loader
