// Binding: a control's call of a named operation, as scene data writes it:
//   {"target": "/Canvas/UiManager", "call": "UiManager.Ok", "arg": 3}
// The loader checks the class, the operation and its argument kind when the scene loads, so a
// bad name is found then rather than when the button is pressed.
#pragma once

#include <string>

#include "platform/ref.h"
#include "platform/reflect.h"

namespace gw {

struct Binding {
  Ref<GameObject> target;
  std::string className;  // "UiManager"
  std::string operation;  // "Ok"
  bool hasArg = false;    // a fixed argument from scene data
  OpArg arg;

  bool isSet() const { return !operation.empty(); }
  // Calls the operation with the fixed argument; the value is passed to operations taking a
  // float (a slider's or scrollbar's new value) when scene data fixed none.
  void invoke(float value = 0) const;
  std::string describe() const;  // "UiManager.Ok(3) on /Canvas/UiManager"
};

template <>
struct TypeOf<Binding> {
  static const TypeDesc& get();
};

}  // namespace gw
