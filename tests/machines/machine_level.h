// Machine tests on a level scene written as a scene file and loaded as the game loads one, so the
// machine prefabs are instanced by the loader: GameMaster in test mode on the chosen mode and
// level, UiManager with its panels, levers and the excavator's two joysticks, a chase camera,
// the snow scene's looks, and all three level lists. The record at the chosen level of every
// list holds the vehicle at /Level/Vehicle; each list has celebration objects of its own
// (/RoadVictoryEffect, /SnowEndCamera...), so a test tells which list a machine read.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "level/game_master.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "state/common_info.h"
#include "state/modes.h"
#include "support/level_fixture.h"
#include "ui/ui_manager.h"

namespace gw::test {

using nlohmann::json;

// The scene-file text of an instance of a machine prefab, with more fields of the instance
// ("override", "position"...) when given.
inline std::string machine(const std::string& name, const std::string& more = "") {
  return R"({"prefab": "machines/)" + name + "\"" + (more.empty() ? "" : ", " + more) + "}";
}

struct MachineLevelSetup {
  MachineLevelSetup(Modes mode, int32_t level, std::string vehicle,
                    std::vector<std::string> objects = {})
      : mode(mode), level(level), vehicle(std::move(vehicle)), objects(std::move(objects)) {}

  Modes mode;
  int32_t level;
  // The player's vehicle as scene-file text, named Vehicle by the level: a prefab instance
  // ({"prefab": "machines/dump_truck", ...}) or an object. Inactive with its level until the
  // level starts.
  std::string vehicle;
  // More top-level objects, as scene-file text.
  std::vector<std::string> objects;
  // Physics steps of 0.02 s run one per frame when the frame time is 0.02 s too.
  double frameDt = 1.0 / 60.0;
};

namespace detail {

// The parts of the level that do not change with the setup. GameMaster's lists and the snow
// scene's looks are filled in by levelScene().
inline constexpr const char* kLevelTemplate = R"({
  "objects": [
    {"name": "GameMaster", "components": [
      {"type": "GameMaster", "isTesting": true, "rccCamera": "/RccCamera", "terrain": "/Terrain",
       "skyBox": "NewSky", "terrainMaterial": "NewTerrain", "snow": "/Snowfall"}]},
    {"name": "RccCamera", "components": [{"type": "Camera"}, {"type": "ChaseCamera"}]},
    {"name": "Terrain", "components": [{"type": "MeshRenderer", "material": "OldTerrain"}]},
    {"name": "Snowfall", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"name": "Level", "active": false, "children": [
      {"name": "TpsMan", "active": false}, {"name": "TpsCamera", "active": false},
      {"name": "DummyMan"}, {"name": "DummyCamera"}]},
    {"name": "StartAnimation", "active": false},
    {"name": "RoadVictoryEffect", "active": false},
    {"name": "RoadEndCamera", "active": false},
    {"name": "SnowVictoryEffect", "active": false},
    {"name": "SnowEndCamera", "active": false},
    {"name": "Ui", "components": [
      {"type": "UiManager", "loadingPanel": "/LoadingPanel", "rccCanvas": "/RccCanvas",
       "tpsCanvas": "/TpsCanvas", "excevatorCanvas": "/ExcevatorCanvas",
       "pausePanel": "/PausePanel", "completePanel": "/CompletePanel",
       "victoryPanel": "/VictoryPanel", "failedPanel": "/FailedPanel",
       "blackScreenPanel": "/BlackScreen", "downButton": "/DownButton", "upButton": "/UpButton",
       "instructionPanel": "/InstructionPanel", "buttons": "/MachineButtons",
       "scrollbar": "/MixerLever", "upAndDownBucket": "/BucketLever",
       "instructionText": "/InstructionPanel/Text", "levelText": "/LevelText"}]},
    {"name": "LoadingPanel", "active": false},
    {"name": "RccCanvas", "active": false},
    {"name": "TpsCanvas", "active": false},
    {"name": "ExcevatorCanvas", "active": false, "components": [{"type": "Canvas"}], "children": [
      {"name": "BaseStick", "components": [{"type": "Joystick", "joystickName": "BaseController"}]},
      {"name": "HingeStick",
       "components": [{"type": "Joystick", "joystickName": "HingeController"}]}]},
    {"name": "PausePanel", "active": false},
    {"name": "CompletePanel", "active": false},
    {"name": "VictoryPanel", "active": false},
    {"name": "FailedPanel", "active": false},
    {"name": "BlackScreen", "active": false},
    {"name": "DownButton", "active": false},
    {"name": "UpButton", "active": false},
    {"name": "InstructionPanel", "active": false, "children": [
      {"name": "Frame", "children": [{"name": "Sound", "components": [{"type": "AudioSource"}]}]},
      {"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "LevelText", "components": [{"type": "Text"}]},
    {"name": "MachineButtons"},
    {"name": "MixerLever", "components": [
      {"type": "Scrollbar", "value": 0.25,
       "onValueChanged": {"target": "/Ui", "call": "UiManager.MixerLiver"}}]},
    {"name": "BucketLever",
     "components": [
       {"type": "Scrollbar", "value": 0.25,
        "onValueChanged": {"target": "/Ui", "call": "UiManager.UpAndDownBucket"}}],
     "children": [{"name": "Track"}, {"name": "UpMark"}, {"name": "DownMark", "active": false}]}
  ]
})";

inline constexpr const char* kTunnelRecord = R"({
  "level": "/Level", "playerVehicle": "/Level/Vehicle", "tpsMan": "/Level/TpsMan",
  "tpsCamera": "/Level/TpsCamera", "dummyMan": "/Level/DummyMan",
  "dummyCamera": "/Level/DummyCamera", "instructionFirst": "Drive to the working place",
  "instructionSecond": "Get out", "timeInSeconds": 600})";

inline json roadOrSnowRecord(const std::string& list) {
  json r = json::parse(R"({
    "level": "/Level", "playerVehicle": "/Level/Vehicle", "startAnimation": "/StartAnimation",
    "instructionFirst": "Drive to the working place", "timeInSeconds": 600,
    "tpsDistance": 7, "tpsHeight": 2.5})");
  r["victoryEffect"] = "/" + list + "VictoryEffect";
  r["endCamera"] = "/" + list + "EndCamera";
  return r;
}

// Empty records up to the chosen level, then the one that describes it.
inline json levelList(int32_t level, const json& record) {
  json list = json::array();
  for (int32_t i = 0; i < level; ++i)
    list.push_back(json::object());
  list.push_back(record);
  return list;
}

inline json asset(const char* type, const std::string& name) {
  json a = json::object();
  a["type"] = type;
  a["name"] = name;
  return a;
}

inline json levelScene(const MachineLevelSetup& setup) {
  json scene = json::parse(kLevelTemplate);
  json assets = json::array();
  json& gm = scene["objects"][0]["components"][0];
  gm["mode"] = std::string(modeName(setup.mode));
  gm["levelIndex"] = setup.level;
  gm["constructionModeLevelInfo"] = levelList(setup.level, json::parse(kTunnelRecord));
  gm["roadconstructionModeLevelInfo"] = levelList(setup.level, roadOrSnowRecord("Road"));
  gm["snowModeLevelInfo"] = levelList(setup.level, roadOrSnowRecord("Snow"));
  for (int i = 1; i <= 7; ++i) {
    const std::string n = std::to_string(i);
    gm["texture_" + n] = "New" + n;
    gm["old_texture_" + n] = "Old" + n;
    gm["material_" + n] = "Shared" + n;
    assets.push_back(asset("Texture", "New" + n));
    assets.push_back(asset("Texture", "Old" + n));
    assets.push_back(asset("Material", "Shared" + n));
  }
  for (const char* name : {"NewSky", "NewTerrain", "OldTerrain"}) {
    assets.push_back(asset("Material", name));
  }
  scene["assets"] = assets;

  json vehicle = json::parse(setup.vehicle);
  vehicle["name"] = "Vehicle";
  for (json& o : scene["objects"]) {
    if (o["name"] == "Level") o["children"].push_back(vehicle);
  }
  for (const std::string& o : setup.objects)
    scene["objects"].push_back(json::parse(o));
  return scene;
}

}  // namespace detail

// A transform's local rotation about its x axis, in degrees from -180 to 180.
inline float localPitch(const GameObject& o) {
  const float x = o.transform().localEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

class MachineLevelTest : public LevelTest {
 protected:
  void TearDown() override {
    LevelTest::TearDown();
    std::filesystem::remove(sceneFile());
  }

  // Writes the level's scene file, loads it and runs until the intro has shown the first
  // instruction; throws when the scene does not load. The first call starts the runtime, so the
  // frame time of that call holds.
  void loadLevel(const MachineLevelSetup& setup) {
    std::ofstream(sceneFile()) << detail::levelScene(setup).dump(2);
    if (!started_) {
      RuntimeOptions options;
      options.frameDt = setup.frameDt;
      start(std::vector<std::function<void(Scene&)>>{}, options);
      started_ = true;
    }
    CommonInfo::currentMode = setup.mode;
    CommonInfo::currentLevel = setup.level;
    rt().scenes().setBuildList({BuildEntry{"level", sceneFile(), {}}});
    if (!rt().scenes().loadNow(0) || Log::count(LogLevel::Error) != 0) {
      throw std::runtime_error("the level scene did not load:\n" + loadErrors());
    }
    rt().runFor(0.25);
    if (!GameMaster::instance.alive() || !GameMaster::instance->player.alive()) {
      throw std::runtime_error("the level did not start: no player vehicle");
    }
  }

  // Closes the instruction: the engine starts and the driving controls show.
  void acceptInstruction() { ui().Ok(); }

  GameObject& find(const std::string& path) {
    GameObject* o = scene().find(path);
    if (!o) throw std::logic_error("no object " + path + " in the level scene");
    return *o;
  }
  template <class T>
  T& component(const std::string& path) {
    return find(path).require<T>();
  }

  UiManager& ui() { return *UiManager::instance; }
  GameObject& vehicle() { return *GameMaster::instance->player; }
  Rigidbody& vehicleBody() { return vehicle().require<Rigidbody>(); }
  VehicleController& controller() { return vehicle().require<VehicleController>(); }
  bool levelWon() { return *sceneField<bool>(ui(), "isWon"); }
  // The level's last task is done: the countdown has stopped, a failure can no longer show.
  bool finalTaskDone() { return *sceneField<bool>(ui(), "finalTaskDone"); }
  bool shown(const std::string& path) { return find(path).activeSelf(); }
  std::size_t sceneErrors() { return Log::count(LogLevel::SceneError); }
  Vehicles& vehicles() { return rt().service<Vehicles>(); }

  // Delivers a trigger entry of a collider with that tag to the zone's components, inside the
  // error boundary as the physics does. The collider is static and far away, so it never meets
  // anything by itself.
  void enter(GameObject& zone, const std::string& tag) {
    GameObject& o = scene().createObject("Entrant" + std::to_string(++entrants_));
    o.transform().setPosition({-1000, -1000, static_cast<float>(entrants_) * -10});
    o.setTag(tag);
    Collider& c = o.addComponent<BoxCollider>();
    scene().send(zone, "onTriggerEnter", [&](Component& target) { target.onTriggerEnter(c); });
  }

 private:
  std::filesystem::path sceneFile() const {
    return std::filesystem::temp_directory_path() /
           ("gw-machine-level-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  }
  static std::string loadErrors() {
    std::string text;
    for (const LogLine& line : Log::recent()) {
      if (line.level == LogLevel::Error) text += line.text + "\n";
    }
    return text;
  }

  bool started_ = false;
  int entrants_ = 0;
};

}  // namespace gw::test
