// The mission-zone prefab in a level scene read from a file: a vehicle driven into an instance
// that the scene gave a ParkTrigger ends the tunnel level.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/media/material.h"
#include "platform/media/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/runtime_fixture.h"
#include "ui/ui_manager.h"

namespace {

// ParkZone lists only a ParkTrigger here, so its collider and marker come from the prefab. Level1
// starts inactive and sits at index 1 of the level info, matching levelIndex, after an empty entry
// 0.
constexpr const char* kTunnelLevel = R"({
  "objects": [
    {"name": "GameMaster", "components": [{"type": "GameMaster", "rccCamera": "/RccCamera",
      "isTesting": true, "mode": "tunnelConstructionMode", "levelIndex": 1,
      "constructionModeLevelInfo": [{}, {"level": "/Level1", "playerVehicle": "/Level1/Truck",
                                         "instructionFirst": "Park at the marker"}]}]},
    {"name": "RccCamera", "components": [{"type": "Camera"}, {"type": "ChaseCamera"}]},
    {"name": "Ui", "components": [{"type": "UiManager", "rccCanvas": "/RccCanvas",
      "victoryPanel": "/VictoryPanel", "completePanel": "/CompletePanel",
      "instructionPanel": "/InstructionPanel", "instructionText": "/InstructionPanel/Text",
      "levelText": "/LevelText"}]},
    {"name": "RccCanvas", "active": false},
    {"name": "VictoryPanel", "active": false},
    {"name": "CompletePanel", "active": false},
    {"name": "InstructionPanel", "active": false,
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "LevelText", "components": [{"type": "Text"}]},
    {"name": "Level1", "active": false, "children": [
      {"name": "Truck", "tag": "Player", "position": [0, 0.75, 0], "components": [
        {"type": "Rigidbody", "drag": 0.1}, {"type": "BoxCollider", "size": [2, 1.5, 4]},
        {"type": "VehicleController"}]}]},
    {"prefab": "zones/mission_zone", "name": "ParkZone", "position": [0, 0, 25],
     "components": [{"type": "ParkTrigger"}]}
  ]
})";

class ZonePrefabTest : public gw::test::RuntimeTest {
 protected:
  gw::Scene& loadTunnelLevel() { return startSceneFile("Tunnel", kTunnelLevel); }
};

TEST_F(ZonePrefabTest, AVehicleDrivenIntoTheZoneEndsTheLevel) {
  gw::Scene& s = loadTunnelLevel();
  // Stops the test early if loading logged a fault, because the lookups below dereference the
  // result of find without a null check.
  ASSERT_EQ(gw::Log::count(gw::LogLevel::Error), 0u);
  gw::GameObject& zone = *s.find("/ParkZone");
  gw::GameObject& marker = zone.child(0);
  auto& box = zone.require<gw::BoxCollider>();
  EXPECT_TRUE(box.isTrigger());
  const gw::Material* look = marker.require<gw::MeshRenderer>().material();
  ASSERT_NE(look, nullptr);
  EXPECT_LT(look->color().a, 1);  // the marker shows what lies behind it
  // With no body on the zone itself, the truck's Rigidbody is the one that moves into the trigger.
  EXPECT_EQ(zone.getComponent<gw::Rigidbody>(), nullptr);

  // Start hooks run in the first frame, so one passes before the button's handler is called
  // directly.
  rt().frame();
  UiManager::instance->Ok();  // engine on, driving controls up
  auto& truck = s.find("/Level1/Truck")->require<gw::VehicleController>();
  rt().service<gw::Vehicles>().setDriveInput(gw::DriveInput{1, 0, 0, false});
  ASSERT_TRUE(truck.engineRunning());

  gw::GameObject& drivingControls = *s.find("/RccCanvas");
  // The driving controls going away is the signal that the level ended. The input is set once and
  // has to hold through these frames. The cap of 600 turns a truck that never arrives into a
  // failed expectation instead of a hang.
  for (int frame = 0; frame < 600 && drivingControls.activeSelf(); ++frame)
    rt().frame();
  EXPECT_FALSE(drivingControls.activeSelf());
  EXPECT_FALSE(box.enabled());
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_FALSE(truck.engineRunning());
  // The truck starts at z 0 and the zone is centred on z 25. Its collider is 4 long and so reaches
  // 2 ahead of its origin, which may therefore stop short of 25; 20 still proves that it drove
  // there.
  EXPECT_GT(truck.transform().position().z, 20);
  // The completion panel is checked only after this further wait, not at the moment the level
  // ends.
  rt().runFor(4.1);
  EXPECT_TRUE(s.find("/CompletePanel")->activeSelf());
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

}  // namespace
