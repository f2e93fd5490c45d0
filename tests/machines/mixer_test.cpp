// The concrete mixer's two mission zones on the mixer truck prefab: filling at the batching plant
// and pouring at the drop point, with the pouring lever.
#include <string>

#include "machines/machine_level.h"
#include "machines/mixer_filling.h"
#include "platform/media/animator.h"
#include "platform/ui/scrollbar.h"

namespace {

using gw::test::machine;

// Two mission zones; the pouring zone is shown by the filling zone when the drum is full.
const char* kPickPoint = R"({"prefab": "zones/mission_zone", "name": "PickPoint",
  "position": [0, 0, 15],
  "components": [{"type": "MixerFilling", "fill": true, "fillingEffect": "/FillingEffect",
    "pickPoint": "/PickPoint", "dropPoint": "/DropPoint", "endCam": "/EndCam",
    "notification": "/Notice", "notification1": "/Notice1", "concreteInRoad": "/ConcreteInRoad",
    "vehicalPosition": "/PlantBay", "scrollbar": "/PourLever"}]})";
// Same wiring as the filling zone except that fill is false and the parking place is PourBay. It
// starts inactive, so a test that goes straight to pouring has to activate it first.
const char* kDropPoint = R"({"prefab": "zones/mission_zone", "name": "DropPoint",
  "position": [200, 0, 0], "active": false,
  "components": [{"type": "MixerFilling", "fill": false, "fillingEffect": "/FillingEffect",
    "pickPoint": "/PickPoint", "dropPoint": "/DropPoint", "endCam": "/EndCam",
    "notification": "/Notice", "notification1": "/Notice1", "concreteInRoad": "/ConcreteInRoad",
    "vehicalPosition": "/PourBay", "scrollbar": "/PourLever"}]})";
// A value change on the lever calls MixerLiver on the drop point's component, never on the filling
// zone's. The lever starts hidden, so seeing it shown proves that the zone brought it up.
const char* kPourLever = R"({"name": "PourLever", "active": false, "components": [
  {"type": "Scrollbar", "onValueChanged": {"target": "/DropPoint", "call": "MixerFilling.MixerLiver"}}]})";
// The bay lies 15 beyond the filling zone and is turned by 90 degrees, so both the distance and
// the yaw checks show that the truck was placed here and did not just roll to a stop in the zone.
const char* kPlantBay = R"({"name": "PlantBay", "position": [0, 0, 30], "rotation": [0, 90, 0]})";
const char* kPourBay = R"({"name": "PourBay", "position": [200, 0, 10], "rotation": [0, 180, 0]})";

class MixerTest : public gw::test::MachineLevelTest {
 protected:
  // The zones refer to these objects by path, so each name here must match the path in the zone
  // text. The effects, notices and end camera start inactive so that their first appearance is
  // recorded as a change.
  void loadMixerLevel() {
    loadLevel(
        {Modes::roadConstructionMode,
         1,
         machine("concrete_mixer"),
         {kPickPoint, kDropPoint, kPourLever, kPlantBay, kPourBay,
          R"({"name": "FillingEffect", "active": false})", R"({"name": "EndCam", "active": false})",
          R"({"name": "Notice", "active": false})", R"({"name": "Notice1", "active": false})",
          R"({"name": "ConcreteInRoad", "active": false})"}});
    acceptInstruction();
  }
  // A zone disarms itself by switching off its box collider, so the collider's enabled flag tells
  // whether it can still be entered.
  bool armed(const std::string& zone) { return component<gw::BoxCollider>(zone).enabled(); }
  // The marker is taken by position as the zone's first child, so reordering the children of the
  // zone prefab would break this check.
  bool markerShown(const std::string& zone) { return find(zone).child(0).activeSelf(); }
  gw::Animator& chute() { return component<gw::Animator>("/Level/Vehicle/Chute"); }
  gw::Scrollbar& lever() { return component<gw::Scrollbar>("/PourLever"); }
  // Straight-line distance between the two origins. Callers compare it with 1e-3, close enough to
  // mean placed on the marker and not merely near it.
  float distanceTo(const std::string& marker) {
    gw::Vec3 d = vehicle().transform().position() - find(marker).transform().position();
    return d.length();
  }

  // Puts the truck into the pouring zone and waits until the lever is shown.
  void parkAtDropPoint() {
    // The filling zone normally shows this zone. Activating it here skips the whole filling
    // sequence. The lever comes up 5 s after entry, so 5.1 s leaves a small margin.
    find("/DropPoint").setActive(true);
    enter(find("/DropPoint"), "Player");
    rt().runFor(5.1);
    ASSERT_TRUE(shown("/PourLever"));
  }
};

TEST_F(MixerTest, DrivingIntoTheFillingZoneFillsTheDrumAndSendsThePlayerOn) {
  loadMixerLevel();
  // The truck is driven into the zone under its own power here, while the other tests report the
  // contact directly through enter.
  vehicles().setDriveInput({1, 0, 0, false});
  // The collider going off marks the moment of entry. That time becomes t0, and the later steps
  // are checked as offsets from it.
  auto entered = runUntil([&] { return !armed("/PickPoint"); }, 15);
  vehicles().clearInput();
  ASSERT_TRUE(entered);
  const double t0 = *entered;
  EXPECT_FALSE(markerShown("/PickPoint"));
  EXPECT_FALSE(controller().engineRunning());
  // The raised drag holds the truck during the sequence. It must be back at 0.1 by the end, or the
  // player could hardly drive on to the drop point.
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 15);
  EXPECT_TRUE(shown("/BlackScreen"));

  // Each condition gets its own list of change times, in the order given here, so changes[5]
  // belongs to the engine. The 17 s window reaches just past the last step at t0 + 16.
  auto changes = changesOver(
      {[&] { return shown("/RccCanvas"); }, [&] { return distanceTo("/PlantBay") < 1e-3f; },
       [&] { return shown("/FillingEffect"); }, [&] { return shown("/Notice"); },
       [&] { return shown("/Notice1"); }, [&] { return controller().engineRunning(); },
       [&] { return shown("/DropPoint"); }, [&] { return shown("/PickPoint"); },
       [&] { return shown("/BlackScreen"); }},
      17);
  EXPECT_TRUE(changedAt(changes[0], {t0 + 1, t0 + 16})) << "driving controls";
  // The first arrival alone is timed. Later crossings of the 1e-3 limit are left open, since the
  // truck may move again once it is released.
  ASSERT_FALSE(changes[1].empty()) << "placed at the plant";
  EXPECT_TRUE(seenAt(changes[1][0], t0 + 1));
  // Two times mean on and then off: the effect runs for 11 s, and the second notice takes over
  // from the first at t0 + 13.
  EXPECT_TRUE(changedAt(changes[2], {t0 + 2, t0 + 13})) << "filling effect";
  EXPECT_TRUE(changedAt(changes[3], {t0 + 2, t0 + 13})) << "first notice";
  EXPECT_TRUE(changedAt(changes[4], {t0 + 13, t0 + 16})) << "second notice";
  EXPECT_TRUE(changedAt(changes[5], {t0 + 16})) << "engine";
  EXPECT_TRUE(changedAt(changes[6], {t0 + 16})) << "drop point shown";
  EXPECT_TRUE(changedAt(changes[7], {t0 + 16})) << "the filling zone hides itself";
  // The screen was already black at t0, so its single change is the one that clears it, 2 s after
  // the truck has been moved out of sight.
  EXPECT_TRUE(changedAt(changes[8], {t0 + 3})) << "black screen";
  EXPECT_NEAR(vehicle().transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 0.1f);
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(MixerTest, AFillingZoneEnteredByAnythingButThePlayerStaysArmed) {
  loadMixerLevel();
  enter(find("/PickPoint"), "Bucket");
  // Two seconds is past t + 1, when a player's entry would already have hidden the driving
  // controls, so a delayed reaction would show up too.
  rt().runFor(2);

  EXPECT_TRUE(armed("/PickPoint"));
  EXPECT_TRUE(markerShown("/PickPoint"));
  EXPECT_FALSE(shown("/BlackScreen"));
  EXPECT_TRUE(controller().engineRunning());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 0.1f);
  EXPECT_TRUE(shown("/RccCanvas"));
  EXPECT_FALSE(shown("/FillingEffect"));
}

TEST_F(MixerTest, ThePouringZoneParksTheTruckAndShowsTheLever) {
  loadMixerLevel();
  find("/DropPoint").setActive(true);
  const double t0 = now();
  enter(find("/DropPoint"), "Player");
  EXPECT_FALSE(armed("/DropPoint"));
  EXPECT_FALSE(markerShown("/DropPoint"));
  EXPECT_FALSE(controller().engineRunning());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 15);

  // A single expected time also means no second change: the controls and the chase camera, once
  // hidden, must stay hidden up to the end of the 6 s window.
  auto changes = changesOver(
      {[&] { return distanceTo("/PourBay") < 1e-3f; }, [&] { return shown("/RccCanvas"); },
       [&] { return shown("/EndCam"); }, [&] { return shown("/RccCamera"); },
       [&] { return shown("/Notice"); }, [&] { return shown("/PourLever"); }},
      6);
  ASSERT_FALSE(changes[0].empty());
  EXPECT_TRUE(seenAt(changes[0][0], t0 + 1)) << "placed at the drop point";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 1})) << "driving controls hidden";
  EXPECT_TRUE(changedAt(changes[2], {t0 + 1})) << "end camera";
  EXPECT_TRUE(changedAt(changes[3], {t0 + 1})) << "chase camera hidden";
  EXPECT_TRUE(changedAt(changes[4], {t0 + 2, t0 + 5})) << "notice";
  EXPECT_TRUE(changedAt(changes[5], {t0 + 5})) << "lever";
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(MixerTest, PullingTheLeverToItsEndPoursTheConcreteAndCompletesTheLevel) {
  loadMixerLevel();
  parkAtDropPoint();
  gw::GameObject& pourEffect = find("/Level/Vehicle/Chute/PourEffect");
  const double t1 = now();
  // The callback runs inside setValue, so the animator flags can be read on the next line without
  // running a frame.
  lever().setValue(1);
  EXPECT_TRUE(chute().getBool("down"));
  EXPECT_FALSE(chute().getBool("up"));

  // The window ends at 19.6 s, just after pouring stops at 19.5 s and well before the win at 22.5
  // s, leaving time to hide the victory effect and watch for a repeat.
  auto changes = changesOver(
      {[&] { return shown("/PourLever"); }, [&] { return pourEffect.activeSelf(); },
       [&] { return shown("/ConcreteInRoad"); }, [&] { return shown("/RoadVictoryEffect"); },
       [&] { return shown("/RoadEndCamera"); },
       [&] { return gw::test::localPitch(find("/Level/Vehicle/Chute")) > 30; }},
      19.6);
  EXPECT_TRUE(changedAt(changes[0], {t1 + 0.5})) << "lever hidden";
  EXPECT_TRUE(changedAt(changes[1], {t1 + 1.5, t1 + 19.5})) << "pouring effect";
  EXPECT_TRUE(changedAt(changes[2], {t1 + 1.5})) << "concrete on the road";
  EXPECT_TRUE(changedAt(changes[3], {t1 + 19.5})) << "victory effect";
  EXPECT_TRUE(changedAt(changes[4], {t1 + 19.5})) << "end camera";
  // One crossing of 30 degrees means that the chute went down and had not yet swung back up,
  // although the up flag is already set when the window closes.
  EXPECT_EQ(changes[5].size(), 1u) << "the chute went down";
  EXPECT_TRUE(chute().getBool("up"));
  EXPECT_FALSE(chute().getBool("down"));

  // One pull runs one pouring: nothing shows the celebration again.
  find("/RoadVictoryEffect").setActive(false);
  // The win follows the end of pouring by 3 s: 19.5 + 3 = 22.5.
  EXPECT_TRUE(seenAt(runUntil([&] { return levelWon(); }), t1 + 22.5));
  EXPECT_FALSE(shown("/RoadVictoryEffect"));
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(MixerTest, MovingTheLeverAwayAndBackBeforeItHidesStartsASecondPouring) {
  loadMixerLevel();
  parkAtDropPoint();
  const double t1 = now();
  lever().setValue(1);
  rt().runFor(0.2);
  // The step to 0.5 makes the next move to 1 a new value change. It comes at 0.2 s, before the
  // lever hides at 0.5 s, so the second pull is still possible.
  lever().setValue(0.5f);
  const double t2 = now();
  lever().setValue(1);
  EXPECT_TRUE(shown("/PourLever"));

  // The two pourings run side by side, 0.2 s apart. Hiding the effect after the first lets the
  // second one be seen at t2 + 19.5, which is t1 + 19.7.
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/RoadVictoryEffect"); }), t1 + 19.5));
  find("/RoadVictoryEffect").setActive(false);
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/RoadVictoryEffect"); }), t2 + 19.5));
  // The win is still timed from the first pull, so the second pouring does not put it off.
  EXPECT_TRUE(seenAt(runUntil([&] { return levelWon(); }), t1 + 22.5));
}

TEST_F(MixerTest, TheLeverShortOfItsEndDoesNothing) {
  for (float value : {0.5f, 0.0f}) {
    SCOPED_TRACE(value);
    loadMixerLevel();
    parkAtDropPoint();
    // Starting from 0.25 makes both 0.5 and 0 arrive as real value changes, one upwards and one
    // downwards.
    lever().setValue(0.25f);
    lever().setValue(value);
    // Three seconds covers the hiding of the lever at 0.5 s and the start of pouring at 1.5 s, had
    // the pull counted.
    rt().runFor(3);

    EXPECT_TRUE(shown("/PourLever"));
    EXPECT_FALSE(chute().getBool("down"));
    EXPECT_FALSE(find("/Level/Vehicle/Chute/PourEffect").activeSelf());
    EXPECT_FALSE(shown("/ConcreteInRoad"));
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

}  // namespace
