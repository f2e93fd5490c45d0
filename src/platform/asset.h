// Asset: a named resource that a scene owns beside its objects (a material, a texture, an audio
// clip). Scene data declares assets by type and name; fields refer to them by name.
#pragma once

#include <string>

#include "platform/handle.h"

namespace gw {

struct ClassInfo;

class Asset {
 public:
  Asset() = default;
  virtual ~Asset();
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& name() const { return name_; }
  Handle handle() const { return handle_; }
  const ClassInfo& classInfo() const { return *class_; }

 private:
  friend class Scene;
  std::string name_;
  Handle handle_;
  const ClassInfo* class_ = nullptr;
};

}  // namespace gw
