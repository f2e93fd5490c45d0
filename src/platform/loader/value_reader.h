// The second loading phase for one value: writes a field's JSON into its storage, driven by the
// field's type description, and resolves references through the resolver of the file the value
// was written in.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/loader/json_path.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gw::loader {

class ValueResolver {
 public:
  virtual ~ValueResolver() = default;
  // The object at a path as the value's file writes it; null once the fault is reported.
  virtual GameObject* object(std::string_view path, const JsonPath& at) = 0;
  // An asset of the value's file; null once the fault is reported.
  virtual Asset* asset(std::string_view name, const JsonPath& at) = 0;
  virtual void fault(const JsonPath& at, std::string message) = 0;
};

// A bad value is reported and leaves its storage as it was.
void readValue(const nlohmann::json& v, const TypeDesc& type, void* out, const JsonPath& at,
               ValueResolver& r);

}  // namespace gw::loader
