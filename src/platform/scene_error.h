// A fault in scene data met while the game runs: a reference that is not configured or whose
// target is gone, a child index out of range. The runtime catches it at the boundary of the
// callback or sequence step, logs it and stops only that callback or sequence.
#pragma once

#include <stdexcept>
#include <string>

namespace gw {

class SceneError : public std::runtime_error {
 public:
  explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace gw
