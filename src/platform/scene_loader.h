// Scene files: JSON read in two phases, first into a flat description and then instantiated, so
// that references between objects resolve whatever their order in the file. Every fault found is
// reported with the file and the JSON pointer of the bad value; a file with faults yields no
// scene.
//
// A scene file:
//   {"assets":  [{"type": "Material", "name": "Snow1", "color": [1, 1, 1, 1], "mainTexture":
//   "SnowTex"}],
//    "objects": [object, ...]}
// An object:
//   {"name": "Level0", "tag": "Untagged", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   local; rotation in
//                                                                          Euler degrees
//    "components": [{"type": "BoxCollider", "enabled": true, "size": [2, 1, 2]}, ...],
//    "children": [object, ...]}
// "name" is required; the others default as shown. Names used in paths must not hold "/".
//
// Component and asset entries: "type" is a registered class; every other key is a field of the
// class's description (inherited fields too), except the reserved "enabled" (components) and
// "name" (assets). Fields the class marks code-owned are rejected. Values by field kind:
//   bool true/false · int an integer (a whole number like 2.0 too; in int32 range) · float,
//   double a number · string · vector [x, y, z] or [x, y] (z 0) · colour [r, g, b] or
//   [r, g, b, a] · enum the value's name, or its number · list an array · record an object of
//   the record's fields · object reference "/A/B" or null · component reference "/A/B" (the
//   first component of the field's class there) or "/A/B:BoxCollider" (the first of that class,
//   which must be a kind of the field's class) or null · asset reference an asset name of the
//   file the value is written in, or null · binding
//   {"target": "/Canvas/Ui", "call": "UiManager.Ok", "arg": 3 | 1.5 | "text"}: the class and
//   operation must be registered, the argument must be of the operation's kind (operations on a
//   float may omit it: the control passes its value) and the target must have that component.
//
// Paths start at the scene's top level ("/Level0/Zones/Park") and must name a single object: a
// step matching two siblings of the same name is an ambiguous path. Values are read in the file
// they are written in: inside a prefab file "/" is the prefab's root and "/Boom/Bucket" a
// descendant, re-rooted at each instance, and asset names are the prefab's own "assets".
//
// Prefabs: assetsDir/prefabs/<name>.json holds {"assets": [...], "root": object}. An object of
// the form
//   {"prefab": "vehicles/dumper", "name": "Dumper1", "position": [3, 0, 4],
//    "override": {".": {"tag": "Player"},
//                 "Body": {"active": false, "components": {"Rigidbody": {"drag": 3}}}},
//    "components": [...], "children": [...]}
// instances it: name/tag/active/position/rotation/scale replace the root's; "override" maps a
// path inside the prefab ("." is the root) to a patch of name, tag, active, position, rotation,
// scale and "components": {Class: {field: value, "enabled": bool}} for components the object
// already has; "components" and "children" are added to the instance root. Prefabs may
// instance prefabs; a cycle is a fault. A rename by an override does not break the prefab's own
// paths: each file sees the names it gave. A prefab's assets join the scene as "<prefab>:<name>".
//
// Palettes: a scene or prefab file may list "palettes": ["palettes/site", ...], prefab files
// whose assets its asset names also reach: a name is looked up in the file's own "assets" first,
// then in each palette in the listed order. A palette's root is never instanced, and every file
// naming the same palette shares its assets.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace gw {

struct LoadError {
  LoadError() = default;
  LoadError(std::string file_, std::string pointer_, std::string message_, std::string where_ = "")
      : file(std::move(file_)),
        pointer(std::move(pointer_)),
        message(std::move(message_)),
        where(std::move(where_)) {}

  std::string file;
  std::string pointer;  // JSON pointer of the bad value, "" for the whole file
  std::string message;
  // For a fault inside a prefab: the instances it was met through, outermost first, each with its
  // object's names, "scenes/road.json:/objects/3 (/Dumper) > prefabs/dumper.json:/root/children/0
  // (/Body)".
  std::string where;
  // The scene object (and component) the pointer leads to, by name: "/Levels/Level3/PickPlace,
  // ConcretePick"; "" where the pointer leads through no object.
  std::string object;
  // "file:/objects/3/components/0/speed (at /Dumper, Rigidbody): wrong kind, ..."
  std::string toString() const;
};

struct LoadResult {
  std::unique_ptr<Scene> scene;  // null when errors is not empty
  std::vector<LoadError> errors;
};

// Checks beyond what a load needs, for check-scenes.
struct LoadChecks {
  // Whether each component has every reference its class marks required (kRequired) set, in its
  // records and list elements too. One left unset is a fault at the component's entry, in the
  // file that declares the component (a prefab's component: in the prefab, with the instance it
  // was met through). A load for play leaves this off: an unset reference is then a scene error
  // of the step that reads it.
  enum class Required {
    Off,
    Placed,  // a scene: every required reference is set, by the prefab or by the instance
    // A prefab on its own: a required reference the prefab writes as null is one it leaves to
    // each instance (it points into the level); only one it does not write at all is a fault.
    PrefabOnItsOwn,
  };
  Required required = Required::Off;
  // Whether the files that values name (a MeshRenderer's model) are read, each that is missing or
  // broken a fault at its value. A load for play leaves this off: the client then draws the
  // renderer's shape in place of a model it cannot read, and says so once.
  bool files = false;
};

// A scene read without faults is kept for the life of the process with the values it resolved,
// and later loads of the same text build from it, while the scene's text and every prefab file it
// read are unchanged (loader/scene_cache.h).
class SceneLoader {
 public:
  // Prefabs are looked up by name under assetsDir/prefabs.
  explicit SceneLoader(std::filesystem::path assetsDir, LoadChecks checks = {});

  // The scene is not awake: the caller activates it.
  LoadResult loadFile(const std::filesystem::path& file, std::string sceneName, int buildIndex);
  // `fileLabel` stands for the file in error messages.
  LoadResult loadText(std::string_view json, std::string fileLabel, std::string sceneName,
                      int buildIndex);

 private:
  std::filesystem::path assetsDir_;
  LoadChecks checks_;
};

}  // namespace gw
