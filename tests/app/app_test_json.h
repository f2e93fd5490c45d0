// JSON text for the app tests, parsed through the app's own reader.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/json_file.h"

namespace gw::test {

inline nlohmann::json jsonOf(const std::string& text) {
  std::vector<LoadError> errors;
  auto j = parseJsonText(text, "test", errors);
  EXPECT_TRUE(j) << text;
  return j ? *j : nlohmann::json();
}

}  // namespace gw::test
