// ConcreteFilling on the shipped dump truck: filled at the plant during the timed show, then
// parked at the pouring place where the truck's own dumpster slider takes over.
#include <string>

#include "machines/machine_level.h"
#include "missions/concrete_filling.h"
#include "platform/ui/slider.h"

namespace {

using gw::test::machine;
using gw::test::MachineLevelTest;

// The truck and the slider point at each other: this override gives the truck's DumpsterController
// the slider at "/DumpSlider", and that slider's onValueChanged calls DumpsterController.UpDown on
// "/Level/Vehicle". Both are found by path, so renaming either object means changing both places.
const char* kDumpTruck = R"("override": {".": {"components": {"DumpsterController":
    {"slider": "/DumpSlider"}}}})";

// Both zones run the same script and differ only by their fields. The first has concreteFill set
// and names "/PourZone" as its dropPoint; the second starts inactive, so it cannot be used until
// the first has finished. Both spots lie off their zone's centre and are turned, which makes the
// placing of the truck visible.
gw::test::MachineLevelSetup concreteRun() {
  return {Modes::roadConstructionMode,
          1,
          machine("slider_dump_truck", kDumpTruck),
          {
              R"({"prefab": "zones/mission_zone", "name": "FillZone", "position": [0, 0, 20],
                 "components": [{"type": "ConcreteFilling", "concreteFill": true,
                   "fillingEffect": "/FillingEffect", "pickPoint": "/FillZone",
                   "dropPoint": "/PourZone", "notification": "/Notice",
                   "notification1": "/Notice1", "vehicalPosition": "/PlantSpot"}]})",
              R"({"prefab": "zones/mission_zone", "name": "PourZone", "active": false,
                 "position": [0, 0, 60],
                 "components": [{"type": "ConcreteFilling", "slider": "/DumpSlider",
                   "endCam": "/PourCamera", "vehicalPosition": "/PourSpot"}]})",
              R"({"name": "FillingEffect", "active": false})",
              R"({"name": "Notice", "active": false})",
              R"({"name": "Notice1", "active": false})",
              R"({"name": "PlantSpot", "position": [2, 0, 22], "rotation": [0, 30, 0]})",
              R"({"name": "PourSpot", "position": [-3, 0, 61], "rotation": [0, 180, 0]})",
              R"({"name": "PourCamera", "active": false, "components": [{"type": "Camera"}]})",
              R"({"name": "DumpSlider", "active": false, "components": [{"type": "Slider",
                 "maxValue": 30, "onValueChanged": {"target": "/Level/Vehicle",
                 "call": "DumpsterController.UpDown"}}]})",
          }};
}

class ConcreteFillingTest : public MachineLevelTest {
 protected:
  // The instruction is accepted before any zone is entered, because the timetable below expects
  // the driving controls to be up at the start and hidden later.
  void loadRun() {
    loadLevel(concreteRun());
    acceptInstruction();
  }
  // Over the spot: the body may still settle onto the ground below it.
  bool at(const std::string& spot) {
    gw::Vec3 d = vehicle().transform().position() - find(spot).transform().position();
    d.y = 0;
    // Compares position only, to a thousandth of a unit; a wrong heading passes here and needs its
    // own check.
    return d.length() < 1e-3f;
  }
  // The height is local to the body, so moving the truck to a spot does not change it, while
  // raising the load does.
  float loadHeight() { return find("/Level/Vehicle/Body/Load").transform().localPosition().y; }
};

TEST_F(ConcreteFillingTest, TheFillingZoneFillsTheTruckOnItsTimetableAndArmsThePouringZone) {
  loadRun();
  gw::GameObject& zone = find("/FillZone");
  // Taken by child index, so reordering the truck prefab's children would make the test watch
  // another part.
  gw::GameObject& fillingPart = vehicle().child(1);
  // Read before the entry, since the filling raises the load and the last check compares against
  // this height.
  const float emptyLoad = loadHeight();
  const double t0 = now();
  enter(zone, "Player");

  // These hold as soon as the entry is delivered, before changesOver lets time run. The driving
  // controls are still up at this point and go only at 2 s.
  EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
  EXPECT_FALSE(zone.child(0).activeSelf());
  EXPECT_FALSE(controller().engineRunning());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 15);
  EXPECT_TRUE(shown("/BlackScreen"));
  EXPECT_TRUE(shown("/RccCanvas"));

  // The results come back in the order of the conditions, so changes[1] is the driving controls.
  // The 18 s window runs one second past the last step at 17 s.
  const auto changes = changesOver({
                                       [&] { return at("/PlantSpot"); },
                                       [&] { return shown("/RccCanvas"); },
                                       [&] { return shown("/FillingEffect"); },
                                       [&] { return fillingPart.activeSelf(); },
                                       [&] { return shown("/Notice"); },
                                       [&] { return shown("/Notice1"); },
                                       [&] { return controller().engineRunning(); },
                                       [&] { return shown("/PourZone"); },
                                   },
                                   18);
  EXPECT_TRUE(changedAt(changes[0], {t0 + 1}));
  // Each time is one flip from the starting state: the controls start shown, so they hide at 2 s
  // and return at 17 s. A single time, as for the engine, means the state changed once and then
  // held.
  EXPECT_TRUE(changedAt(changes[1], {t0 + 2, t0 + 17}));
  EXPECT_TRUE(changedAt(changes[2], {t0 + 2, t0 + 14}));
  EXPECT_TRUE(changedAt(changes[3], {t0 + 2, t0 + 17}));
  EXPECT_TRUE(changedAt(changes[4], {t0 + 3, t0 + 14}));
  // The second notice replaces the first at 14 s, the same moment the filling effect stops.
  EXPECT_TRUE(changedAt(changes[5], {t0 + 14, t0 + 17}));
  EXPECT_TRUE(changedAt(changes[6], {t0 + 17}));
  EXPECT_TRUE(changedAt(changes[7], {t0 + 17}));
  // The plant's zone put itself away in its last step, and that step still ran to its end.
  EXPECT_FALSE(zone.activeSelf());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 0.1f);
  // The heading comes from PlantSpot's 30 degrees, which the position check above does not cover.
  EXPECT_NEAR(vehicle().transform().eulerAngles().y, 30, 1e-3);
  EXPECT_GT(loadHeight(), emptyLoad + 0.5f);  // the "fill" animation raised the concrete
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(ConcreteFillingTest, ThePouringZoneLeavesTheTruckFrozenAndOnlyTheDumpsterSliderMovesOn) {
  loadRun();
  enter(find("/FillZone"), "Player");
  // The plant's last step falls at 17 s; the extra 0.1 s makes sure the pouring zone is active
  // before it is entered.
  rt().runFor(17.1);
  ASSERT_TRUE(shown("/PourZone"));
  gw::GameObject& zone = find("/PourZone");
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
  EXPECT_FALSE(zone.child(0).activeSelf());
  EXPECT_FALSE(controller().engineRunning());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 15);
  EXPECT_TRUE(shown("/BlackScreen"));
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/DumpSlider"); }), t0 + 1));
  EXPECT_TRUE(at("/PourSpot"));
  // A kinematic body is not moved by forces, so neither the drive input below nor gravity can
  // shift the truck from the spot.
  EXPECT_TRUE(vehicleBody().isKinematic());
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_TRUE(shown("/PourCamera"));
  EXPECT_FALSE(shown("/RccCamera"));

  // Driving input no longer moves the truck; the slider tips it and ends the level.
  vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});
  rt().runFor(5);
  EXPECT_TRUE(at("/PourSpot"));
  EXPECT_FALSE(controller().engineRunning());
  // Taken just before the slider moves, because the 9.5 s to the win count from that change and
  // not from the zone entry.
  const double dumped = now();
  component<gw::Slider>("/DumpSlider").setValue(21);
  EXPECT_TRUE(seenAt(runUntil([&] { return levelWon(); }), dumped + 9.5));
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
