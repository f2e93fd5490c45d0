// The whole excavator concrete chain played as a player would on the shipped prefabs: the truck
// driven into the first zone, the excavator driven into the second, the claw swung with the base
// stick into the pick place and the drop place twice, and the truck driven off after the
// hand-back.
#include "machines/excivtor_controllar.h"
#include "missions/concrete_pick.h"
#include "missions/excavator_concrete_scene.h"
#include "platform/media/animator.h"
#include "platform/ui/joystick.h"

namespace {

using gw::test::excavatorConcreteLevel;
using gw::test::MachineLevelTest;

constexpr double kLimit = 30;
constexpr float kPlaceAngle = 60;  // the places stand this far to either side of the claw

class ExcavatorConcreteChainTest : public MachineLevelTest {
 protected:
  // Holds the driving input until the zone has fired.
  bool driveInto(const std::string& zone) {
    gw::BoxCollider& box = component<gw::BoxCollider>(zone);
    vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});
    const bool reached = runUntil([&] { return !box.enabled(); }, kLimit).has_value();
    vehicles().setDriveInput(gw::DriveInput{});
    return reached;
  }
  // Turns the upper body with the base stick until the claw has set the animator bool.
  bool swingUntil(float direction, const char* animatorBool) {
    gw::Joystick& base = component<gw::Joystick>("/ExcevatorCanvas/BaseStick");
    gw::Animator& animator = find("/Excavator").require<gw::Animator>();
    base.setAxes(direction, 0);
    const bool reached =
        runUntil([&] { return animator.getBool(animatorBool); }, kLimit).has_value();
    base.release();
    return reached;
  }
  // The place's root where the claw will be after turning the upper body by `angle`.
  void placeAtClawTurn(const std::string& place, float angle) {
    const gw::Vec3 pivot = find("/Excavator/mainBody").transform().position();
    const gw::Vec3 claw =
        find("/Excavator/mainBody/firstArm/secondArm/bucket/Claw").transform().position();
    find(place).transform().setPosition(pivot +
                                        gw::Quat::euler({0, angle, 0}).rotate(claw - pivot));
  }
};

TEST_F(ExcavatorConcreteChainTest, TruckToExcavatorTwoRoundsOfConcreteAndBackToTheTruck) {
  loadLevel(excavatorConcreteLevel(Modes::roadConstructionMode, 1));
  acceptInstruction();
  gw::GameObject& excavator = find("/Excavator");
  ASSERT_TRUE(find("/Excavator/mainBody/firstArm/secondArm/bucket/Claw").compareTag("Claw"));
  ExcivtorControllar& arm = excavator.require<ExcivtorControllar>();
  auto& excavatorDriving = excavator.require<gw::VehicleController>();

  ASSERT_TRUE(driveInto("/FirstZone"));
  ASSERT_TRUE(runUntil([&] { return excavatorDriving.enabled(); }, 2));
  EXPECT_EQ(vehicles().active(), &excavatorDriving);
  // While it drives, the arm is dead.
  gw::Transform& upperBody = excavator.child(2).transform();
  const gw::Quat driving = upperBody.rotation();
  component<gw::Joystick>("/ExcevatorCanvas/BaseStick").setAxes(1, 0);
  rt().runFor(0.5);
  component<gw::Joystick>("/ExcevatorCanvas/BaseStick").release();
  EXPECT_LT(gw::angleBetween(driving, upperBody.rotation()), 1e-3f);
  const gw::Vec3 truckParked = vehicle().transform().position();

  ASSERT_TRUE(driveInto("/SecondZone"));
  EXPECT_TRUE(arm.enabled());
  EXPECT_TRUE(shown("/ExcevatorCanvas"));
  placeAtClawTurn("/ConcreteTriggers/PickPlace", kPlaceAngle);
  placeAtClawTurn("/ConcreteTriggers/DropPlace", -kPlaceAngle);

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(swingUntil(1, "pick"));
    ASSERT_TRUE(runUntil([&] { return shown("/ConcreteInClaw"); }, 3));
    EXPECT_FLOAT_EQ(find("/Heap").transform().position().y, round == 1 ? -0.6f : -1.59f);
    ASSERT_TRUE(swingUntil(-1, "drop"));
    ASSERT_TRUE(runUntil([&] { return !shown("/ConcreteInClaw"); }, 3));
    EXPECT_TRUE(shown(round == 1 ? "/ConcreteInDumpster1" : "/ConcreteInDumpster2"));
  }
  ASSERT_TRUE(runUntil([&] { return shown("/InstructionPanel"); }, 3));
  EXPECT_FALSE(arm.enabled());
  EXPECT_FALSE(shown("/ExcevatorCanvas"));
  EXPECT_TRUE(shown("/RccCamera"));
  EXPECT_TRUE(shown("/ParkZone"));
  // Throughout the digging the truck stood where the first zone froze it.
  EXPECT_LT(gw::distance(truckParked, {-20, 0, 5}), 0.01f);

  // OK on the instruction, and the truck drives off; the arm no longer answers.
  acceptInstruction();
  EXPECT_TRUE(shown("/RccCanvas"));
  const gw::Vec3 handedBack = vehicle().transform().position();
  const gw::Quat parked = upperBody.rotation();
  component<gw::Joystick>("/ExcevatorCanvas/BaseStick").setAxes(1, 0);
  vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});
  rt().runFor(2);
  EXPECT_GT(gw::distance(vehicle().transform().position(), handedBack), 2);
  EXPECT_LT(gw::angleBetween(parked, upperBody.rotation()), 1e-3f);
  EXPECT_FALSE(levelWon());
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
