// Trigger: the vehicle is held at the working place with its engine running, and the control for
// the next action is offered: the interface's down button outside snow levels, the zone's own
// instruction object in snow levels.
#include "missions/mission_test.h"
#include "missions/trigger.h"

namespace {

using gw::test::MissionTest;

// Runs the same entries for three combinations of mode and level and checks that the vehicle is
// held and one of two controls is offered. A collider with another tag enters first and must
// change nothing; then the player enters, and the zone places the vehicle, raises the drag and
// disarms. A last entry with the spot moved shows that the zone does not fire again.
struct TriggerCase {
  const char* name;
  Modes mode;
  int32_t level;
  bool showsDownButton;
};

class TriggerTest : public MissionTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, HoldsTheVehicleAndOffersTheModesControl) {
  const TriggerCase& c = GetParam();
  auto& s = startPlaying(c.mode, c.level);
  acceptInstruction();
  auto& zone = addZone<Trigger>("WorkingPlace");
  gw::GameObject& spot = object("Spot");
  spot.transform().setPosition({3, 0, 20});
  spot.transform().setEulerAngles({0, 90, 0});
  gw::GameObject& instructions = object("Instructions", false);
  zone.vehicalPosition = &spot.transform();
  zone.instructions = &instructions;

  enter(zone, "Bucket");
  EXPECT_TRUE(zoneArmed(zone));
  EXPECT_TRUE(markerShown(zone));
  EXPECT_TRUE(s.rccCanvas->activeSelf());

  enter(zone, "Player");
  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_NEAR(player().transform().position().x, 3, 1e-4);
  EXPECT_NEAR(player().transform().position().z, 20, 1e-4);
  EXPECT_NEAR(player().transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  // The two controls exclude each other, so one flag decides both checks: true expects the down
  // button and a hidden instruction object, false the reverse.
  EXPECT_EQ(level().ui->downButton->activeSelf(), c.showsDownButton);
  EXPECT_EQ(instructions.activeSelf(), !c.showsDownButton);
  EXPECT_FLOAT_EQ(playerDrag(), 15);
  EXPECT_TRUE(playerController().engineRunning());

  // The spot moves away so that a second firing would show: the vehicle would land at x = -8
  // instead of staying at 3.
  spot.transform().setPosition({-8, 0, 0});
  enter(zone, "Player");
  EXPECT_NEAR(player().transform().position().x, 3, 1e-4) << "the zone fires once";
  EXPECT_EQ(sceneErrors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TriggerTest,
    ::testing::Values(TriggerCase{"Road", Modes::roadConstructionMode, 7, true},
                      TriggerCase{"Tunnel", Modes::tunnelConstructionMode, 3, true},
                      TriggerCase{"Snow", Modes::snowMode, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
