// The excavator hand-over on a level scene read from a file, with the shipped truck, excavator
// and mission-zone prefabs: the truck driven into the ExcevatorTrigger zone hands the player an
// excavator whose joysticks work.
#include <gtest/gtest.h>

#include "machines/excivtor_controllar.h"
#include "machines/machine_level.h"
#include "missions/excevator_trigger.h"
#include "platform/ui/ui_input.h"

namespace {

constexpr const char* kTruck = R"({"prefab": "vehicles/truck"})";
// The zone refers to the excavator and the working camera by path, so the names in the two objects
// below must match.
constexpr const char* kZone = R"({"prefab": "zones/mission_zone", "name": "ExcavatorZone",
  "position": [0, 0, 25],
  "components": [{"type": "ExcevatorTrigger", "excevator": "/Excavator",
                  "endCamera": "/WorkCamera"}]})";
// Starts inactive, so seeing it later proves that the zone brought it in.
constexpr const char* kExcavator = R"({"prefab": "machines/excavator", "name": "Excavator",
  "active": false, "position": [12, 0, 40]})";
constexpr const char* kWorkCamera =
    R"({"name": "WorkCamera", "active": false, "components": [{"type": "Camera"}]})";

class ExcavatorHandoverTest : public gw::test::MachineLevelTest {
 protected:
  ExcivtorControllar& arm() { return find("/Excavator").require<ExcivtorControllar>(); }
  // Looked up by field name, so renaming firstArmRotation in the component means changing this
  // string too.
  float boom() { return *gw::test::sceneField<float>(arm(), "firstArmRotation"); }
  float stick() { return arm().secondArmRotation; }
};

TEST_F(ExcavatorHandoverTest, TheTruckDrivenIntoTheZoneHandsOverAnExcavatorWithLiveJoysticks) {
  loadLevel({Modes::tunnelConstructionMode, 2, kTruck, {kZone, kExcavator, kWorkCamera}});
  acceptInstruction();
  gw::GameObject& truck = vehicle();
  gw::GameObject& zone = find("/ExcavatorZone");
  vehicles().setDriveInput({1, 0, 0, false});
  // The truck drives here under its own power; the collider switching off is the sign that the
  // zone has fired.
  auto entered = runUntil([&] { return !zone.require<gw::BoxCollider>().enabled(); }, 20);
  // Released before the assertion, so the input is not left held when the truck fails to arrive.
  vehicles().clearInput();
  ASSERT_TRUE(entered) << "the truck never reached the zone";
  EXPECT_FALSE(shown("/RccCanvas"));

  auto handedOver = runUntil([&] { return shown("/ExcevatorCanvas"); }, 3);
  ASSERT_TRUE(handedOver);
  // This zone puts the truck away altogether, where ChangePosition leaves it frozen in the scene.
  EXPECT_FALSE(truck.activeSelf());
  EXPECT_TRUE(shown("/Excavator"));
  EXPECT_TRUE(shown("/WorkCamera"));
  EXPECT_FALSE(shown("/RccCamera"));
  // Both angles are read before any stick is touched, so the changes measured below come from the
  // dragging.
  const float boomBefore = boom();
  const float stickBefore = stick();

  // The player works the two sticks on the shown controls.
  ASSERT_TRUE(gw::UiInput::dragJoystick(find("/ExcevatorCanvas/BaseStick"), 0, -1));
  // The directions matter for the signs below: the base stick at y -1 increases the boom's angle,
  // the hinge stick at x 1 decreases the stick's.
  ASSERT_TRUE(gw::UiInput::dragJoystick(find("/ExcevatorCanvas/HingeStick"), 1, 0));
  rt().runFor(1);
  ASSERT_TRUE(gw::UiInput::releaseJoystick(find("/ExcevatorCanvas/BaseStick")));
  ASSERT_TRUE(gw::UiInput::releaseJoystick(find("/ExcevatorCanvas/HingeStick")));
  EXPECT_GT(boom(), boomBefore + 5) << "the boom did not follow the base stick";
  EXPECT_LT(stick(), stickBefore - 5) << "the stick did not follow the hinge stick";
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
