/*
 * Turns a class name and operation name into a call on a component of the target object. invoke()
 * resolves both names and the target at each call, and describe() supplies the text for its
 * errors, so describe() has to cope with a missing target or operation.
 */
#include "platform/binding.h"

#include <sstream>

#include "platform/scene_error.h"

namespace gw {

const TypeDesc& TypeOf<Binding>::get() {
  static const TypeDesc d = [] {
    TypeDesc t;
    t.kind = Kind::Binding;
    t.name = "binding";
    return t;
  }();
  return d;
}

void Binding::invoke(float value) const {
  // A control with no binding does nothing, which is not an error.
  if (!isSet()) return;
  GameObject* obj = target.tryGet();
  if (!obj) throw SceneError("binding " + describe() + ": the target object no longer exists");
  const ClassInfo* info = ClassRegistry::find(className);
  const Operation* op = info ? info->findOperation(operation) : nullptr;
  if (!op) throw SceneError("binding " + describe() + ": no such operation");
  for (const auto& c : obj->components()) {
    if (info->isInstance(c.get())) {
      // A copy, so the control's value does not overwrite the stored argument. A slider at 0.4
      // passes 0.4 to a Float operation, but a fixed argument of 3 wins over it.
      OpArg a = arg;
      if (!hasArg && op->arg == ArgKind::Float) a.f = value;
      op->call(*c, a);
      // The first matching component takes the call; further ones on the same object are not
      // called.
      return;
    }
  }
  throw SceneError("binding " + describe() + ": the target has no " + className);
}

std::string Binding::describe() const {
  std::string s = className + "." + operation;
  if (hasArg) {
    const ClassInfo* info = ClassRegistry::find(className);
    const Operation* op = info ? info->findOperation(operation) : nullptr;
    // With the operation unknown, the argument's kind is inferred: non-empty text prints in
    // quotes, otherwise the integer prints.
    ArgKind kind = op ? op->arg : (arg.s.empty() ? ArgKind::Int : ArgKind::String);
    s += "(";
    if (kind == ArgKind::String) {
      s += "\"" + arg.s + "\"";
    } else if (kind == ArgKind::Float) {
      std::ostringstream f;
      f << arg.f;
      s += f.str();
    } else {
      s += std::to_string(arg.i);
    }
    s += ")";
  }
  if (GameObject* obj = target.tryGet()) s += " on " + obj->path();
  return s;
}

}  // namespace gw
