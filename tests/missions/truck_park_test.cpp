// TruckPark on the shipped pipe truck and tower crane: the drivable truck parks, the display
// truck with its pipe takes its place behind the black screen, and the crane's sliders pick the
// pipe off it.
#include "missions/truck_park.h"
#include "machines/machine_level.h"
#include "platform/ui/slider.h"

namespace {

using gw::test::machine;
using gw::test::MachineLevelTest;

// Loads a level with a zone, a drivable pipe truck, a hidden display truck and a tower crane, and
// follows one entry from parking to the pipe on the hook. craneSite describes the scene with
// references given as scene paths, so the object names there must match the paths the test looks
// up. The display truck has its controller off and a kinematic body, so it stands still as
// scenery. The test checks the parking, the swap one second later and the crane's sliders, in that
// order because each stage builds on the one before.
gw::test::MachineLevelSetup craneSite() {
  return {Modes::roadConstructionMode,
          3,
          machine("pipe_truck"),
          {
              R"({"prefab": "zones/mission_zone", "name": "ParkZone", "position": [0, 0, 30],
                 "components": [{"type": "TruckPark", "truck": "/Level/Vehicle",
                   "dummyTruck": "/DummyTruck", "slider": "/TowerCrane/SliderPanel",
                   "endCam": "/CraneCamera"}]})",
              R"({"prefab": "machines/pipe_truck", "name": "DummyTruck", "active": false,
                 "position": [-12, 0, 40], "override": {".": {"components": {
                   "VehicleController": {"enabled": false}, "Rigidbody": {"isKinematic": true}}}}})",
              R"({"prefab": "machines/tower_crane", "name": "TowerCrane", "position": [-3, 0, 40],
                 "override": {".": {"components": {"TowerCraneController":
                   {"pipeInTruck": "/DummyTruck/Pipe", "pipeInRoad": "/RoadPipe"}}}}})",
              R"({"name": "RoadPipe", "active": false})",
              R"({"name": "CraneCamera", "active": false, "components": [{"type": "Camera"}]})",
          }};
}

class TruckParkTest : public MachineLevelTest {};

TEST_F(TruckParkTest, TheTruckGivesWayToTheDisplayTruckAndTheCraneSlidersTakeOver) {
  loadLevel(craneSite());
  acceptInstruction();
  gw::GameObject& zone = find("/ParkZone");
  gw::GameObject& truck = vehicle();
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
  EXPECT_FALSE(zone.child(0).activeSelf());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 10);
  EXPECT_FALSE(controller().engineRunning());
  EXPECT_TRUE(shown("/BlackScreen"));
  // During the first second the truck and its interface are still active; the black screen covers
  // them until the swap.
  EXPECT_TRUE(shown("/RccCanvas"));
  EXPECT_TRUE(truck.activeSelf());

  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/TowerCrane/SliderPanel"); }), t0 + 1));
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_FALSE(truck.activeSelf());
  EXPECT_TRUE(shown("/DummyTruck"));
  EXPECT_TRUE(shown("/CraneCamera"));
  EXPECT_FALSE(shown("/RccCamera"));

  // The jib swings over the display truck and the hook takes its pipe.
  component<gw::Slider>("/TowerCrane/SliderPanel/ArmSlider").setValue(76);
  EXPECT_TRUE(shown("/TowerCrane/SliderPanel/HookSlider"));
  component<gw::Slider>("/TowerCrane/SliderPanel/HookSlider").setValue(4.5f);
  // The pipe changes hands by hiding the truck's object and showing another one on the hook, so
  // both are checked.
  EXPECT_FALSE(shown("/DummyTruck/Pipe"));
  EXPECT_TRUE(shown("/TowerCrane/Jib/Trolley/Hook/PipeInHook"));
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
