// The catalogue that `groundworks describe` prints for level authors, made from the reflected
// classes and the text lines their describe() gives them: what a scene can place, and for one
// class its fields with their kinds, which must be set and when the others are read, the named
// operations and sequences that bindings and scripts may call.
#pragma once

#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace gw {

// One line per registered component class, by name, with its summary.
std::string describeCatalogue();
// The class's page.
std::string describeClass(const ClassInfo& cls);
// The page of a record that a registered class's fields hold (a level record); "" when no class
// holds one of that name.
std::string describeRecord(std::string_view name);
// How a field of the type is written in scene data ("reference to GameObject", "list of float",
// "one of a, b").
std::string describeKind(const TypeDesc& type);

}  // namespace gw
