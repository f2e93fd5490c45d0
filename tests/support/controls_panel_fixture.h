// A canvas object that carries the player's driving or walking controls, as the level interface
// declares them in scene data.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/vehicles/controls_panel.h"

namespace gw::test {

inline GameObject& addControlsPanel(Scene& s, std::string name, PlayerControls controls,
                                    GameObject* parent = nullptr) {
  GameObject& o = s.createObject(std::move(name), parent);
  auto& panel = o.addComponent<ControlsPanel>();
  const FieldDesc* f = panel.classInfo().type.findField("controls");
  f->type->setEnum(f->access(erase(panel)), static_cast<int32_t>(controls));
  return o;
}

}  // namespace gw::test
