// A road or snow level scene, read from a file as the game reads one, with the excavator's
// concrete work laid out on the shipped prefabs: the dump truck as the player's vehicle, the
// excavator beside it, the two ChangePosition zones, and the pick and drop places whose trigger
// cubes (child 1) carry the two ConcretePick instances.
#pragma once

#include <string>
#include <vector>

#include "machines/machine_level.h"

namespace gw::test {

inline std::string concretePickOn(bool pick) {
  return std::string(R"({"type": "ConcretePick", "pick": )") + (pick ? "true" : "false") +
         R"(, "excevator": "/Excavator", "concreteInClaw": "/ConcreteInClaw",
    "concreteInDumpster1": "/ConcreteInDumpster1", "concreteInDumpster2": "/ConcreteInDumpster2",
    "particals": "/Particals", "pickCube": "/ConcreteTriggers/PickPlace",
    "dropCube": "/ConcreteTriggers/DropPlace", "objectToActive": "/ParkZone", "cam": "/DigCamera",
    "concretePosition": "/Heap", "excevatorPosition": "/ExcavatorHome",
    "dumpsterPosition2": "/HandBackSpot", "text": "Take the concrete to the site"})";
}

// A place: its marker and its trigger cube, armed or not.
inline std::string concretePlace(const char* name, bool pick, float x, float z) {
  const std::string on = pick ? "true" : "false";
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + R"(], "children": [
      {"name": "Marker", "active": )" +
         on + R"(},
      {"name": "Cube", "components": [
        {"type": "MeshRenderer", "mesh": "box", "enabled": )" +
         on + R"(},
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3], "enabled": )" +
         on + "},\n        " + concretePickOn(pick) + "]}]}";
}

inline MachineLevelSetup excavatorConcreteLevel(Modes mode, int32_t level) {
  return MachineLevelSetup{
      mode,
      level,
      machine("dump_truck"),
      {
          R"({"prefab": "machines/excavator", "name": "Excavator", "position": [20, 0, 0],
             "override": {".": {"components": {"VehicleController": {"enabled": false}}}}})",
          R"({"name": "TruckSpot", "position": [-20, 0, 5]})",
          R"({"prefab": "zones/mission_zone", "name": "FirstZone", "position": [0, 0, 20],
             "components": [{"type": "ChangePosition", "vehicalPosition": "/TruckSpot",
               "excevator": "/Excavator", "nextTrigger": "/SecondZone"}]})",
          R"({"prefab": "zones/mission_zone", "name": "SecondZone", "active": false,
             "position": [20, 0, 20],
             "components": [{"type": "ChangePosition", "secondTrigger": true,
               "vehicalPosition": "/DigSpot", "excevator": "/Excavator",
               "concreteTriggers": "/ConcreteTriggers", "cam": "/DigCamera"}]})",
          R"({"name": "DigSpot", "position": [40, 0, 40], "rotation": [0, 90, 0]})",
          R"({"name": "DigCamera", "active": false, "components": [{"type": "Camera"}]})",
          R"({"name": "ConcreteTriggers", "active": false, "children": [)" +
              concretePlace("PickPlace", true, 100, 100) + ", " +
              concretePlace("DropPlace", false, 100, -100) + "]}",
          R"({"name": "Heap", "position": [3, 0.5, 3]})",
          R"({"name": "ConcreteInClaw", "active": false})",
          R"({"name": "ConcreteInDumpster1", "active": false})",
          R"({"name": "ConcreteInDumpster2", "active": false})",
          R"({"name": "Particals", "active": false})",
          R"({"name": "ParkZone", "active": false})",
          R"({"name": "ExcavatorHome", "position": [60, 0, 0], "rotation": [0, -90, 0]})",
          R"({"name": "HandBackSpot", "position": [-10, 0, 40], "rotation": [0, 180, 0]})",
      }};
}

}  // namespace gw::test
