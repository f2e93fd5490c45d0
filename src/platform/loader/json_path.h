// JSON pointers built lazily: the loader walks values with a chain of steps on the stack and only
// spells out the pointer ("/objects/3/components/0/speed") when it reports a fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gw::loader {

class JsonPath {
 public:
  // A pointer already spelt out, "" for the document itself.
  explicit JsonPath(const std::string& base) : base_(&base) {}
  JsonPath(const JsonPath& up, std::string_view key) : up_(&up), key_(key), step_(Step::Key) {}
  JsonPath(const JsonPath& up, std::size_t index) : up_(&up), index_(index), step_(Step::Index) {}

  std::string str() const;

 private:
  enum class Step : unsigned char { Base, Key, Index };
  void append(std::string& out) const;

  const JsonPath* up_ = nullptr;
  const std::string* base_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  Step step_ = Step::Base;
};

// A key as a pointer step: "~" becomes "~0" and "/" becomes "~1".
void appendEscaped(std::string& out, std::string_view key);

}  // namespace gw::loader
