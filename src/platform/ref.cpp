#include "platform/ref.h"

#include "platform/scene_error.h"

namespace gw {

void throwAbsentReference(const char* className, const char* field, const Component* owner,
                          bool wasSet) {
  std::string text = std::string(className ? className : "?") + "." + (field ? field : "?");
  if (owner) text += " on " + owner->gameObject().path();
  text += wasSet ? ": the referenced object no longer exists" : ": reference is not configured";
  throw SceneError(text);
}

}  // namespace gw
