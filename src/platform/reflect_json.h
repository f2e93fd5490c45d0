// Reflected values as JSON, in the shape of scene files: references as object paths
// ("path:Class" for a component), assets by name, enumerations by name, bindings as
// {"target", "call", "arg"}. Floats that are whole read as integers, others as the shortest
// decimal that reads back as the float (0.1f as 0.1, not 0.10000000149011612). The scene dump
// and the checks of input scripts read values through it.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/reflect.h"

namespace gw {

using ReflectedJson = nlohmann::ordered_json;

ReflectedJson floatToJson(float f);
ReflectedJson vectorToJson(Vec3 v);
// Field accessors take their owner as mutable storage; these only read through them.
ReflectedJson valueToJson(const TypeDesc& type, void* value);
ReflectedJson fieldsToJson(const TypeDesc& type, void* owner);

}  // namespace gw
