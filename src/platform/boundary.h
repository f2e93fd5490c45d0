// The error boundary around every callback and sequence step: a scene error (or any other
// exception) raised inside is logged with the component and its object, stops only that callback
// or sequence, and the frame goes on.
#pragma once

#include <exception>
#include <stdexcept>

namespace gw {

class Component;

void reportComponentError(const Component* c, const char* where, const std::exception& e);

// Runs f() inside the boundary for component c. Returns false when f raised.
template <class F>
bool guarded(const Component* c, const char* where, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    reportComponentError(c, where, e);
  } catch (...) {
    reportComponentError(c, where, std::runtime_error("unknown exception"));
  }
  return false;
}

}  // namespace gw
