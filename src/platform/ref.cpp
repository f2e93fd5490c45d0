/*
 * Words and throws the scene error for an absent reference; the component overload reduces its
 * owner to a handle for the other.
 */
#include "platform/ref.h"

#include "platform/scene_error.h"

namespace gw {

void throwAbsentReference(const char* className, const char* field, const Component* owner,
                          bool wasSet) {
  throwAbsentReference(className, field, owner ? owner->handle() : Handle{}, wasSet);
}

void throwAbsentReference(const char* className, const char* field, Handle owner, bool wasSet) {
  std::string text = std::string(className ? className : "?") + "." + (field ? field : "?");
  if (auto* c = static_cast<const Component*>(HandleTable::get(owner))) {
    text += " on " + c->gameObject().path();
  }
  // Ref::get sets wasSet from a non-null handle, so a reference cleared by reset() reports as not
  // configured.
  text += wasSet ? ": the referenced object no longer exists" : ": reference is not configured";
  throw SceneError(text);
}

}  // namespace gw
